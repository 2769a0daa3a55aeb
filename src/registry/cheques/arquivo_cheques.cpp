#include "registry/cheques/arquivo_cheques.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/busca.h"
#include "data/records/chave_texto.h"
#include "data/records/registros_ordenados.h"
#include "data/records/versoes_arquivos.h"
#include "registry/arquivos_cadastros.h"

#include <QFileInfo>

#include <functional>

namespace {

QString indiceCheques(const char* extensao) {
    return ArquivoPDV(QStringLiteral("P6169001.") + QLatin1String(extensao));
}

int sinalChequeArq(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Walks the run of entries that ordem matches, from its first entry on, while visite answers true.
template <class R>
void percorraIndiceCheques(const QString& indice, const OrdemRegistro& ordem,
                           const std::function<bool(const R&)>& visite) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(indice, R::Tamanho);
    if (!a) return;
    R entrada;
    if (busquePrimeiro(*a, ordem, entrada.dados()) < 0) return;
    do {
        if (ordem(entrada.dados()) != 0 || !visite(entrada)) return;
    } while (a->leia(entrada.dados()));
}

// The codes listed in the run, then their records: the index is closed before the data file opens.
template <class R>
QList<RegChequePDV> chequesDoIndice(const QString& indice, const OrdemRegistro& ordem) {
    QList<int32_t> codigos;
    percorraIndiceCheques<R>(indice, ordem, [&](const R& e) {
        codigos << e.template leia<"CODIGO">();
        return true;
    });
    QList<RegChequePDV> cheques;
    for (int32_t codigo : codigos) {
        RegChequePDV c;
        if (LeiaChequePorCodigo(c, codigo) && !c.leia<"CANCELADO">()) cheques << c;
    }
    return cheques;
}

OrdemRegistro ordemInt32(int32_t chave) {
    return [chave](const char* r) { return sinalChequeArq(bytesRegistro::leia<int32_t>(r), chave); };
}

uint8_t graveIndiceDocumento(const RegIndiceCPFCheque& entrada) {
    const int64_t numero = entrada.leia<"CPFCNPJ">().bruto();
    return insiraRegistroOrdenado(
        indiceCheques("CNP"), entrada.dados(), RegIndiceCPFCheque::Tamanho, true, false,
        [numero](ArquivoRegistros& a) {
            return lugarApos(a, [numero](const char* r) {
                return sinalChequeArq(bytesRegistro::leia<int64_t>(r), numero);
            });
        });
}

}  // namespace

QString ArquivoCheques() { return indiceCheques("DAT"); }

namespace {

// The last record's code: 0 when there is no file or it is empty; -1 when the file is there and
// its last record cannot be read or holds no code (a zero-filled tail a crash left, a cut record).
int32_t ultimoCodigoCheque() {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> a =
        AbraCadastro(ArquivoCheques(), RegChequePDV::Tamanho, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente ? 0 : -1;
    if (QFileInfo(ArquivoCheques()).size() % RegChequePDV::Tamanho != 0) return -1;
    const int64_t n = a->quantidade();
    if (n < 0) return -1;
    if (n == 0) return 0;
    RegChequePDV ultimo;
    if (!a->posicione(n - 1) || !a->leia(ultimo.dados())) return -1;
    const int32_t codigo = ultimo.leia<"CODIGO">();
    return codigo > 0 ? codigo : -1;
}

}  // namespace

int32_t ProximoCodigoCheque() {
    const int32_t ultima = ultimoCodigoCheque();
    if (ultima < 0 || ultima == INT32_MAX) return -1;
    int32_t codigo = ultima + 1;
    RegChequePDV existente;
    while (LeiaChequePorCodigo(existente, codigo)) ++codigo;
    return codigo;
}

int GraveCheque(const RegChequePDV& cheque) {
    namespace R = ResultadoGravacaoCheque;
    const int32_t codigo = cheque.leia<"CODIGO">();
    // A damaged tail hides the codes on file from the sorted writer: nothing is stored beside it,
    // and never a second record of a code.
    RegChequePDV existente;
    if (codigo < 1 || ultimoCodigoCheque() < 0 || LeiaChequePorCodigo(existente, codigo)) return R::Dados;
    if (GraveRegistroOrdenado(ArquivoCheques(), cheque, true) != ResultadoGravacao::Ok) return R::Dados;

    RegIndiceCaixaCheque cx;
    cx.grave<"CAIXA">(cheque.leia<"CAIXA">());
    cx.grave<"CODIGO">(codigo);
    if (GraveRegistroOrdenado(indiceCheques("CX"), cx, true) != ResultadoGravacao::Ok) return R::IndiceCaixa;

    RegIndiceDocumentoCheque doc;
    doc.grave<"CHAVE_DOCUMENTO">(cheque.leia<"CHAVE_DOCUMENTO">());
    doc.grave<"CAIXA">(cheque.leia<"CAIXA">());
    doc.grave<"CODIGO">(codigo);
    if (GraveRegistroOrdenado(indiceCheques("IDX"), doc, true) != ResultadoGravacao::Ok)
        return R::IndiceDocumento;

    const QString chave = cheque.leia<"CHAVE_CHEQUE">();
    if (chave != QString(23, u'0')) {
        RegIndiceChaveCheque e;
        e.grave<"CHAVE_CHEQUE">(PrimeiraLetraMaiuscula(chave));
        e.grave<"CODIGO">(codigo);
        if (GraveRegistroOrdenadoTexto(indiceCheques("CHQ"), e.dados(), RegIndiceChaveCheque::Tamanho,
                                       ComparaTextos) != 0)
            return R::IndiceChave;
    }
    if (cheque.leia<"CPFCNPJ">().bruto() > 0) {
        RegIndiceCPFCheque e;
        e.grave<"CPFCNPJ">(cheque.leia<"CPFCNPJ">());
        e.grave<"CODIGO">(codigo);
        if (graveIndiceDocumento(e) != 0) return R::IndiceCPF;
    }
    const QString placa = cheque.leia<"PLACA">();
    if (!placa.isEmpty()) {
        RegIndicePlacaCheque e;
        e.grave<"PLACA">(PrimeiraLetraMaiuscula(placa));
        e.grave<"CODIGO">(codigo);
        if (GraveRegistroOrdenadoTexto(indiceCheques("PLA"), e.dados(), RegIndicePlacaCheque::Tamanho,
                                       ComparaTextos) != 0)
            return R::IndicePlaca;
    }
    return R::Ok;
}

bool LeiaChequePorCodigo(RegChequePDV& cheque, int32_t codigo) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoCheques(), RegChequePDV::Tamanho);
    if (!a) return false;
    RegChequePDV lido;
    if (BusqueRegistroPorChave(*a, codigo, lido) < 0 || lido.leia<"CODIGO">() != codigo) return false;
    cheque = lido;
    return true;
}

QString MonteChaveCheque(int64_t banco, int64_t agencia, int64_t conta, int64_t numero) {
    // A number longer than its width keeps its first digits.
    auto parte = [](int largura, int64_t n) { return IntToStrZeros(largura, n).left(largura); };
    return parte(3, banco) + parte(4, agencia) + parte(10, conta) + parte(6, numero);
}

int32_t BusqueChequePorNumero(const QString& chaveCheque) {
    const QString chave = PrimeiraLetraMaiuscula(chaveCheque);
    QList<int32_t> codigos;
    percorraIndiceCheques<RegIndiceChaveCheque>(
        indiceCheques("CHQ"),
        [&chave](const char* r) {
            return ComparaChavesTexto(ChaveTextoRegistro(r, RegIndiceChaveCheque::Tamanho), chave, ComparaTextos);
        },
        [&](const RegIndiceChaveCheque& e) {
            codigos << e.leia<"CODIGO">();
            return true;
        });
    for (int32_t codigo : codigos) {
        RegChequePDV c;
        if (LeiaChequePorCodigo(c, codigo) && !c.leia<"CANCELADO">()) return codigo;
    }
    return 0;
}

QList<RegChequePDV> ChequesDoEmitente(Valor cpfcnpj) {
    const int64_t numero = cpfcnpj.bruto();
    return chequesDoIndice<RegIndiceCPFCheque>(indiceCheques("CNP"), [numero](const char* r) {
        return sinalChequeArq(bytesRegistro::leia<int64_t>(r), numero);
    });
}

QList<RegChequePDV> ChequesDoCaixa(int32_t caixa) {
    return chequesDoIndice<RegIndiceCaixaCheque>(indiceCheques("CX"), ordemInt32(caixa));
}

QList<RegChequePDV> ChequesDoDocumento(int32_t chaveDocumento) {
    return chequesDoIndice<RegIndiceDocumentoCheque>(indiceCheques("IDX"), ordemInt32(chaveDocumento));
}

bool CanceleChequesPorChave(int32_t chaveDocumento) {
    QList<int32_t> codigos;
    percorraIndiceCheques<RegIndiceDocumentoCheque>(indiceCheques("IDX"), ordemInt32(chaveDocumento),
                                                    [&](const RegIndiceDocumentoCheque& e) {
                                                        codigos << e.leia<"CODIGO">();
                                                        return true;
                                                    });
    bool todos = true;
    for (int32_t codigo : codigos) {
        const int32_t r = RegraveRegistro<LayoutChequePDV>(ArquivoCheques(), codigo, [&](RegChequePDV& c) {
            if (c.leia<"CODIGO">() != codigo) return false;
            c.grave<"CANCELADO">(true);
            return true;
        });
        if (r < 0) todos = false;
    }
    return todos;
}

void CanceleChequesDoLancamento(int32_t chaveDocumento) {
    QList<int32_t> codigos;
    {
        std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoCheques(), RegChequePDV::Tamanho);
        if (!a) return;
        RegChequePDV c;
        for (int64_t i = a->quantidade() - 1; i >= 0; --i) {
            if (!a->posicione(i) || !a->leia(c.dados())) break;
            const int32_t chave = c.leia<"CHAVE_DOCUMENTO">();
            if (!c.leia<"CANCELADO">() && chave == chaveDocumento) codigos << c.leia<"CODIGO">();
            if (chave < chaveDocumento - 1) break;
        }
    }
    for (int32_t codigo : codigos)
        RegraveRegistro<LayoutChequePDV>(ArquivoCheques(), codigo, [&](RegChequePDV& c) {
            c.grave<"CANCELADO">(true);
            return true;
        });
}

RegChequePDV MonteRegistroCheque(const QString& resultado, const OrigemCheque& origem) {
    auto campo = [&resultado](int n) { return ReturnCampo(n - 1, DelimitadorCampos, resultado); };
    auto numero = [&](int n) { return TextoInteiroToValor(ReturnSoDigitos(campo(n))).parteInteira(); };
    RegChequePDV c;
    c.grave<"CAIXA">(origem.caixa);
    c.grave<"CHAVE_DOCUMENTO">(origem.chaveDocumento);
    c.grave<"DATA_REGISTRO">(ReturnDiaSerialHoje());
    c.grave<"DATA_DEPOSITO">(DataValida(origem.dataDeposito) ? DataToDiaSerial(origem.dataDeposito) : 0);
    c.grave<"FORMA_PAGAMENTO">(origem.formaPagamento);
    c.grave<"RECEBIDO_POR">(origem.recebidoPor);
    c.grave<"AUTORIZADO_POR">(TextoToInteiro(campo(13)));
    c.grave<"CPFCNPJ">(TextoInteiroToValor(ReturnSoDigitos(campo(1))));
    c.grave<"CPFCNPJ_PORTADOR">(TextoInteiroToValor(ReturnSoDigitos(campo(15))));
    c.grave<"PLACA">(campo(12));
    c.grave<"VEICULO">(campo(11));
    c.grave<"VALOR">(TextoToValor(campo(6)));
    c.grave<"NOME">(campo(7));
    c.grave<"TELEFONE">(campo(8));
    c.grave<"ENDERECO">(campo(9));
    c.grave<"CHAVE_CHEQUE">(MonteChaveCheque(numero(2), numero(3), numero(4), numero(5)));
    c.grave<"CODIGO_TRANSACAO">(campo(10));
    c.grave<"RESERVADO_TEXTO">(QString(10, u' '));
    c.grave<"CMC7">(campo(14));
    return c;
}

int GraveChequePagamento(const QString& resultado, const OrigemCheque& origem) {
    const int32_t codigo = ProximoCodigoCheque();
    if (codigo < 1) return ResultadoGravacaoCheque::CodigoIndisponivel;
    RegChequePDV c = MonteRegistroCheque(resultado, origem);
    c.grave<"CODIGO">(codigo);
    return GraveCheque(c);
}

int32_t VersaoArquivoCheques() { return RegChequePDV::Tamanho; }

bool GraveVersaoArquivoCheques() {
    return GraveVersaoArquivo(ArquivoPDV(QStringLiteral("P6169001.BD")), VersaoArquivoCheques());
}

int32_t LeiaVersaoArquivoCheques() { return LeiaVersaoArquivo(ArquivoPDV(QStringLiteral("P6169001.BD"))); }

void RegistreVersaoArquivoCheques() {
    RegistreOperacoesEstampa(QStringLiteral("P6169001.BD"), {.tamanhoAtual = VersaoArquivoCheques,
                                                             .grave = GraveVersaoArquivoCheques,
                                                             .leia = LeiaVersaoArquivoCheques});
}

QList<int> GraveChequesDaVenda(const QList<ChequePagamento>& cheques) {
    QList<int> falhas;
    for (const ChequePagamento& c : cheques) {
        if (c.resultado.isEmpty()) continue;
        // A sale's store finished again after a stop finds its cheques there already.
        if (c.origem.chaveDocumento > 0) {
            const RegChequePDV novo = MonteRegistroCheque(c.resultado, c.origem);
            bool gravado = false;
            for (const RegChequePDV& g : ChequesDoDocumento(c.origem.chaveDocumento))
                gravado = gravado || (g.leia<"FORMA_PAGAMENTO">() == novo.leia<"FORMA_PAGAMENTO">() &&
                                      g.leia<"CHAVE_CHEQUE">() == novo.leia<"CHAVE_CHEQUE">() &&
                                      g.leia<"VALOR">() == novo.leia<"VALOR">());
            if (gravado) continue;
        }
        if (GraveChequePagamento(c.resultado, c.origem) == ResultadoGravacaoCheque::Ok) continue;
        falhas << c.linha;
        MostreMensagem(QStringLiteral("Erro ao salvar informações do cheque registrado como ") + QString::number(c.linha) +
                       QStringLiteral("a forma de pagamento! Tecle ENTER para continuar."));
    }
    return falhas;
}
