#include "printers/ecf_sweda_ifs7000.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

namespace swedaifs7000 {

QString cmdSw(const QString& texto) { return QChar(27) + QStringLiteral(".") + texto + QStringLiteral("}"); }

bool inteiroSw(const QString& t) {
    static const QRegularExpression forma(QStringLiteral("^-?\\d+$"));
    return forma.match(t).hasMatch();
}

QString marcaUnidadeSw(const QString& unidade) {
    const QString u = unidade.trimmed().toUpper();
    if (u == "L") return QStringLiteral("]");
    if (u == "KG") return QStringLiteral(">");
    if (u == "M") return QStringLiteral("|");
    return QStringLiteral("~");
}

QStringList copiasSw(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

// A reply's date DDMMYY as DD/MM/YYYY; empty when it is none.
QString dataSw(const QString& t) {
    const std::optional<QString> d = driverecf::CampoData(t, 1, 6);
    return d.value_or(QString());
}

constexpr int PrazoSwedaMs = 5000;

}  // namespace swedaifs7000

using namespace swedaifs7000;

ECF_Sweda_V150& DriverSwedaIFS7000() {
    static ECF_Sweda_V150 d;
    return d;
}

std::optional<QString> ECF_Sweda_V150::Digitos(Valor valor, int casas, int n) {
    if (valor.bruto() < 0) return std::nullopt;
    const QString d = driverecf::Digitos(valor, casas).rightJustified(n, '0');
    if (d.size() > n) return std::nullopt;
    return d;
}

QString ECF_Sweda_V150::Campo(int de, int ate) const {
    if (de < 1 || UltimoRetornoECF.size() < ate) return {};
    return UltimoRetornoECF.mid(de - 1, ate - de + 1);
}

int ECF_Sweda_V150::envie(const QString& comando) {
    BibliotecaSerSweda* b = bibliotecaSerSweda();
    QString resposta;
    if (b) {
        try {
            resposta = b->EnviaComando(comando);
        } catch (...) {
            resposta = QStringLiteral(".-P006");
        }
    } else {
        resposta = QStringLiteral(".-P006");
    }
    if (resposta.startsWith(".-P002")) {
        UltimoResultadoDLL = 2;
        UltimoRetornoECF = QStringLiteral("(SWEDA) Tempo limite de espera pela resposta do ECF esgotado!");
    } else if (resposta.startsWith(".-P006")) {
        UltimoResultadoDLL = 3;
        UltimoRetornoECF = QStringLiteral("(SWEDA) Não houve resposta do ECF!");
    } else if (resposta.startsWith(".-")) {
        UltimoResultadoDLL = 4;
        UltimoRetornoECF = resposta;
    } else if (const QString numero = comando.startsWith(QChar(27) + QStringLiteral(".2")) && comando.endsWith(u'}')
                                          ? comando.mid(2, comando.size() - 3)
                                          : QString();
               !numero.isEmpty() && !resposta.startsWith(".+" + numero)) {
        // A reading's answer echoes its command: another command's answer, or none, is no answer to
        // this one. A cut one is its readers' to refuse.
        UltimoResultadoDLL = 5;
        UltimoRetornoECF = QStringLiteral("(SWEDA) Resposta do ECF não corresponde ao comando enviado!");
    } else {
        UltimoResultadoDLL = 0;
        UltimoRetornoECF = resposta.startsWith(".+") ? resposta : QString();
    }
    if (UltimoResultadoDLL == 3) driverecf::PortaPerdida();
    return UltimoResultadoDLL;
}

int ECF_Sweda_V150::repita(const QString& comando, int n, int pausa) {
    const qint64 inicio = relogio().milissegundos();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (relogio().milissegundos() - inicio + pausa > PrazoSwedaMs) break;
            if (pausa > 0) camada::Pausa(pausa);
        }
        if (envie(comando) == 0) return 0;
    }
    return UltimoResultadoDLL;
}

bool ECF_Sweda_V150::mostraErroDLL() {
    if (UltimoResultadoDLL == 0) return false;
    MostreMensagem(QStringLiteral("(SWEDA) ECF_ERRO %1 ao comunicar com o ECF!\r").arg(UltimoResultadoDLL) + UltimoRetornoECF);
    return true;
}

uint16_t ECF_Sweda_V150::teste(const QString& comando) {
    envie(comando);
    return mostraErroDLL() ? 12 : 0;
}

void ECF_Sweda_V150::MostraErro(uint16_t codigo) {
    MostreMensagem(QStringLiteral("(SWEDA 1.5) Erro %1 ao executar comando!").arg(codigo));
}

// --- Port and tables ----------------------------------------------------------------------------

bool ECF_Sweda_V150::AbrePorta(uint16_t porta) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    BibliotecaSerSweda* b = bibliotecaSerSweda();
    bool aberta = false;
    if (b) {
        try {
            aberta = b->AbrePortaSerial(porta, 60);
        } catch (...) {
        }
    }
    if (!aberta) {
        MostreMensagem(QStringLiteral("(SWEDA) Erro ao abrir porta de comunicação COM%1!\rVerifique se a impressora está ligada e on-line!").arg(porta));
        return false;
    }
    e.PortaECFAberta = true;
    return true;
}

uint16_t ECF_Sweda_V150::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste(cmdSw("28")) != 0) return 12;
    return teste(cmdSw(Campo(57, 57) == "S" ? "36N" : "36S"));
}

uint16_t ECF_Sweda_V150::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    QStringList vagasTaxa;
    for (const auto& [numero, inicio, n] : {std::tuple{"293", 49, 4}, std::tuple{"294", 8, 7}, std::tuple{"295", 8, 4}}) {
        // A part not read leaves the table unread.
        if (teste(cmdSw(numero)) != 0) return 12;
        for (int i = 0; i < n; ++i) {
            const QString s = Campo(inicio + i * 7, inicio + i * 7 + 6);
            if (s.size() != 7) return 12;
            vagasTaxa << s;
        }
    }
    QStringList indices, codigos;
    for (const QString& s : vagasTaxa) {
        const QString codigo = s.left(3).trimmed();
        if (codigo.isEmpty()) continue;
        const std::optional<int64_t> taxa = driverecf::CampoNumero(s, 4, 4);
        if (!taxa) return 12;
        indices << codigo;
        codigos << (codigo.startsWith('T') ? "T" : "S") + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

void ECF_Sweda_V150::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = driverecf::ValorDoTexto(aliquota);
    r = v ? ECF_CodigoAliquota(*v, !iss) : QString();
}

uint16_t ECF_Sweda_V150::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    repita(cmdSw("39" + nome), 11, 500);
    return mostraErroDLL() ? 12 : 0;
}

uint16_t ECF_Sweda_V150::LeFormasPagamento(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    QStringList entradas;
    for (const auto& [numero, inicio, n] : {std::tuple{"295", 36, 3}, std::tuple{"296", 8, 7}}) {
        if (teste(cmdSw(numero)) != 0) return 12;
        for (int i = 0; i < n; ++i) entradas << Campo(inicio + i * 15, inicio + i * 15 + 14);
    }
    int conta = 0;
    QStringList numeros, nomes;
    for (const QString& entrada : entradas) {
        const QString nome = QString(entrada).remove('#').trimmed().remove('=');
        if (nome.isEmpty()) continue;
        numeros << QString::number(++conta);
        nomes << nome;
    }
    e.FormasPagamentoECF_Numeros = numeros;
    e.FormasPagamentoECF_Nomes = nomes;
    return 0;
}

uint16_t ECF_Sweda_V150::LeTotalizadoresNaoFiscais(uint16_t, QString& r) {
    r.clear();
    TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    t = {};
    TabelaNaoFiscaisECF lida;
    int numero = 1, vinculado = 0;
    bool fim = false;
    for (const auto& [parte, inicio, n, pausa] : {std::tuple{"297", 38, 6, 500}, std::tuple{"298", 8, 8, 0}, std::tuple{"299", 8, 8, 500},
                                                   std::tuple{"29A", 8, 8, 500}, std::tuple{"29C", 8, 8, 500}, std::tuple{"29D", 8, 4, 500}}) {
        if (fim) break;
        // A part not read leaves the table unread.
        if (repita(cmdSw(parte), 10, pausa) != 0) {
            mostraErroDLL();
            return 12;
        }
        for (int i = 0; i < n && !fim; ++i, ++numero) {
            QString entrada = Campo(inicio + i * 15, inicio + i * 15 + 14).trimmed();
            if (entrada.startsWith('&')) {
                vinculado = numero;
                continue;
            }
            if (entrada.startsWith('-')) entrada.remove(0, 1);
            if (entrada.startsWith('+')) entrada.remove(0, 1);
            if (entrada.isEmpty()) {
                fim = true;
                break;
            }
            lida.Codigos << IntToStrZeros(2, numero);
            lida.Vinculados << IntToStrZeros(2, vinculado);
            lida.Nomes << entrada.toUpper();
        }
    }
    t = lida;
    t.CodigoSangria = ECF_CodigoNaoFiscal(QStringLiteral("SANGRIA"));
    t.CodigoSuprimento = ECF_CodigoNaoFiscal(QStringLiteral("SUPRIMENTO"));
    return 0;
}

uint16_t ECF_Sweda_V150::ProgramaDepartamentos(uint16_t, const QString&, QString& r) {
    r.clear();
    // The printer names no departments with the commands it has: not a printed naming.
    MostreMensagem(QStringLiteral("(SWEDA) Programação de departamentos não disponível neste modelo de ECF."));
    return 12;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Sweda_V150::AbreCupom(uint16_t porta, const QString&, const QString&, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste(cmdSw("17"));
}

uint16_t ECF_Sweda_V150::venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                               const QString& quantidade, const QString& preco, const QString& unidade, const QString& desconto,
                               bool percentual) {
    if (!AbrePorta(porta)) return 10;
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (!inteiroSw(codigo13)) return 1;
    const std::optional<Valor> q = driverecf::ValorDoTexto(quantidade);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    const std::optional<Valor> p = driverecf::ValorDoTexto(preco);
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const Valor qtd = ArredondeValor(3, *q), unitario = ArredondeValor(3, *p);
    const Valor total = ArredondeValor(2, qtd.vezes(unitario));
    const std::optional<Valor> d = driverecf::ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    if (!d) return 12;
    const Valor valorDesconto = percentual ? ArredondeValor(2, total.vezes(*d).divididoPor(Valor::deInteiro(100))) : ArredondeValor(2, *d);
    const std::optional<QString> campoQtd = Digitos(qtd, 3, 7), campoPreco = Digitos(unitario, 3, 8), campoTotal = Digitos(total, 2, 8),
                                 campoDesconto = Digitos(valorDesconto, 2, 12);
    // A value cut to its field would print another item than the till keeps.
    if (!campoQtd || !campoPreco || !campoTotal || !campoDesconto) {
        MostreErro(QStringLiteral("(SWEDA) Valor do item não cabe no campo do ECF!"));
        return 12;
    }
    const QString codigoAliquota = aliquota.leftJustified(3, ' ', true);
    if (teste(cmdSw("01" + codigo13 + *campoQtd + "0" + *campoPreco + "0000" + *campoTotal + marcaUnidadeSw(unidade) +
                    descricao.leftJustified(23, ' ', true) + codigoAliquota)) != 0)
        return 12;
    AliquotaUltimoItem = codigoAliquota;
    if (valorDesconto.bruto() > 0 && teste(cmdSw("02" + QString(10, ' ') + *campoDesconto)) != 0) return 12;
    return 0;
}

uint16_t ECF_Sweda_V150::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                   const QString& quantidade, const QString& preco, const QString& unidade,
                                   const QString& desconto, const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, false);
}

uint16_t ECF_Sweda_V150::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                               const QString& aliquota, const QString& quantidade, bool, const QString& preco,
                                               const QString& unidade, const QString& desconto, bool percentual, const QString&,
                                               const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, percentual);
}

uint16_t ECF_Sweda_V150::VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                          const QString& aliquota, Valor quantidade, Valor preco, Valor, Valor desconto, Valor,
                                          const QString&, uint16_t valorProduto, QString& r) {
    r.clear();
    if (!inteiroSw(codigo.trimmed().rightJustified(13, '0'))) {
        MostreErro(QStringLiteral("SWEDA: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        MostreErro(QStringLiteral("SWEDA: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        MostreErro(QStringLiteral("SWEDA: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return VendeItemDepartamento(porta, codigo, descricao, aliquota, ValorToTexto3Dec(ArredondeValor(3, quantidade)), false,
                                 ValorToTexto3Dec(ArredondeValor(3, preco)), QString(), ValorToTexto(ArredondeValor(2, desconto)),
                                 false, QString(), QString(), valorProduto, r);
}

uint16_t ECF_Sweda_V150::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste(cmdSw("04"));
}

uint16_t ECF_Sweda_V150::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (item > 999) return 12;
    return teste(cmdSw("04" + IntToStrZeros(3, item)));
}

uint16_t ECF_Sweda_V150::CancelaCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste(cmdSw("05"));
}

uint16_t ECF_Sweda_V150::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    repita(cmdSw("28"), 6, 500);
    if (mostraErroDLL()) return 12;
    const std::optional<int64_t> centavos = driverecf::CampoNumero(Campo(22, 33), 1, 12);
    if (!centavos) return 12;
    r = driverecf::TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_Sweda_V150::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // A number not read is no answer.
    if (repita(cmdSw("271"), 11, 500) != 0) return 12;
    // The counters' answer ends with its "}": without it the answer was cut.
    if (!UltimoRetornoECF.endsWith('}')) return 12;
    r = Campo(14, 17);
    return driverecf::CampoNumero(r, 1, 4) ? 0 : 12;
}

uint16_t ECF_Sweda_V150::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    BlocoPagamentos.clear();
    UltimaFormaPagamento.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = driverecf::ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const Valor a = ArredondeValor(2, *v);
    if (a.bruto() == 0) return 0;
    const std::optional<QString> campo = Digitos(a.bruto() < 0 ? -a : a, 2, a.bruto() > 0 ? 11 : 12);
    if (!campo) return 12;
    return teste(cmdSw(a.bruto() > 0 ? "11510000" + *campo + "S" : "03" + QString(10, ' ') + *campo + "S"));
}

uint16_t ECF_Sweda_V150::EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    int numero = ECF_IndiceFormaPagamento(forma);
    if (numero < 0) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("(SWEDA) Forma de pagamento \"%1\" não cadastrada no ECF!\rDeseja finalizar o cupom fiscal "
                                                 "utilizando \"DINHEIRO\" como forma de pagamento?")
                                      .arg(forma),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
            return 12;
        numero = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
        if (numero < 0) {
            MostreMensagem(QStringLiteral("(SWEDA) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
            r = QStringLiteral("FORMA DE PAGAMENTO NÃO IDENTIFICADA!");
            return 12;
        }
        frmMain().SystemLog(QStringLiteral("Forma de pagamento \"%1\" registrada no ECF como DINHEIRO").arg(forma));
    }
    const std::optional<Valor> v = driverecf::ValorDoTexto(valor);
    const std::optional<QString> campo = v ? Digitos(*v, 2, 12) : std::nullopt;
    if (!campo || numero > 99) return 12;
    UltimaFormaPagamento = IntToStrZeros(2, numero);
    BlocoPagamentos += UltimaFormaPagamento + *campo;
    // The caller stores the payment as the printer took it.
    if (numero != ECF_IndiceFormaPagamento(forma)) r = QStringLiteral("DINHEIRO");
    return 0;
}

uint16_t ECF_Sweda_V150::encerre(const QString& mensagem, int maximo) {
    QString linhasTexto;
    for (const QString& linha : driverecf::LinhasMensagem(mensagem.toUpper(), 40, maximo)) linhasTexto += "0" + linha.leftJustified(40);
    return teste(cmdSw("12NN" + linhasTexto));
}

uint16_t ECF_Sweda_V150::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste(cmdSw("10" + BlocoPagamentos)) != 0) return 12;
    return encerre(mensagem, 7);
}

uint16_t ECF_Sweda_V150::FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem, QString& r) {
    r.clear();
    BlocoPagamentos.clear();
    if (!AbrePorta(porta)) return 10;
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (dinheiro < 0 || dinheiro > 99) return 10;
    const std::optional<Valor> v = driverecf::ValorDoTexto(pago);
    const std::optional<QString> campo = v ? Digitos(*v, 2, 12) : std::nullopt;
    if (!campo) return 12;
    if (teste(cmdSw("10" + IntToStrZeros(2, dinheiro) + *campo)) != 0) return 12;
    return encerre(mensagem, 8);
}

int ECF_Sweda_V150::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(frmMain().PortaECF, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Sweda_V150::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString subtotal, r;
    if (SubTotal(frmMain().PortaECF, subtotal) != 0) return 12;
    // A coupon the printer still holds open is never stored as closed.
    return FechaCupom(frmMain().PortaECF, QStringLiteral("0,00"), subtotal, mensagem, r) == 0 ? 1 : 12;
}

uint16_t ECF_Sweda_V150::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    // A state not read is no "nothing open".
    if (envie(cmdSw("28")) != 0 || Campo(10, 10).isEmpty()) return 12;
    aberto = Campo(10, 10) != "C";
    return 0;
}

uint16_t ECF_Sweda_V150::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Sweda_V150::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste(cmdSw("14N"));
}

uint16_t ECF_Sweda_V150::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste(cmdSw("13N"));
}

uint16_t ECF_Sweda_V150::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    return AbrePorta(porta) ? 0 : 10;
}

uint16_t ECF_Sweda_V150::DataHoraReducao(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_Sweda_V150::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Sweda_V150::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (variavel == "00") {
        if (teste(cmdSw("273")) != 0) return 12;
        r = Campo(13, 21);
        return r.isEmpty() ? 12 : 0;
    }
    if (variavel == "DATA" || variavel == "HORA") {
        if (teste(cmdSw("28")) != 0) return 12;
        if (variavel == "DATA") r = dataSw(Campo(47, 52));
        else if (const QString h = Campo(53, 56); driverecf::CampoNumero(h, 1, 4)) r = h.left(2) + ':' + h.mid(2);
        return r.isEmpty() ? 12 : 0;
    }
    if (variavel == "DATAULTREDUCAO") {
        if (teste(cmdSw("271")) != 0) return 12;
        const QDate d = QDate::fromString(dataSw(Campo(8, 13)), "dd/MM/yyyy");
        if (!d.isValid()) return 12;
        r = d.addDays(-1).toString("dd/MM/yyyy");
        return 0;
    }
    return 0;
}

uint16_t ECF_Sweda_V150::GrandeTotal(Valor& total) {
    total = {};
    if (const uint16_t r = repita(cmdSw("271"), 6, 500)) return r;
    // The counters' answer ends with its "}": without it the answer was cut.
    const std::optional<Valor> v =
        UltimoRetornoECF.endsWith('}') ? driverecf::CampoCentavos(Campo(20, 36), 1, 17) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Sweda_V150::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QDate de = QDate::fromString(AjusteData(inicial.trimmed()), "dd/MM/yyyy"), ate = QDate::fromString(AjusteData(final_.trimmed()), "dd/MM/yyyy");
    if (!de.isValid() || !ate.isValid() || ate < de) {
        MostreMensagem(QStringLiteral("(SWEDA) Período informado inválido!"));
        return 12;
    }
    return teste(cmdSw("16" + de.toString("ddMMyy") + ate.toString("ddMMyy")));
}

uint16_t ECF_Sweda_V150::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_, QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> de = inteiroSw(inicial.trimmed()) ? Digitos(Valor::deInteiro(inicial.trimmed().toLongLong()), 0, 4) : std::nullopt;
    const std::optional<QString> ate = inteiroSw(final_.trimmed()) ? Digitos(Valor::deInteiro(final_.trimmed().toLongLong()), 0, 4) : std::nullopt;
    if (!de || !ate) return 12;
    return teste(cmdSw("15" + *de + *ate));
}

uint16_t ECF_Sweda_V150::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                                        QString& r, QStringList&) {
    return LeituraMemoriaFiscalData(porta, inicial, final_, tipo, r);
}

uint16_t ECF_Sweda_V150::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                           QChar tipo, QString& r, QStringList&) {
    return LeituraMemoriaFiscalReducao(porta, inicial, final_, tipo, r);
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

uint16_t ECF_Sweda_V150::linhas(const QStringList& todas) {
    for (const QString& linha : driverecf::LinhasNaLargura(todas, 40)) {
        repita(cmdSw("080" + linha.leftJustified(40, ' ', true)), 11, 500);
        if (mostraErroDLL()) return 12;
        QCoreApplication::processEvents();
    }
    return 0;
}

uint16_t ECF_Sweda_V150::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    repita(cmdSw("13S"), 11, 500);
    if (mostraErroDLL()) return 12;
    // The text goes out line by line, as the report of lines does.
    QStringList todas;
    for (const QString& l : QString(texto).replace('\r', QString()).split('\n'))
        for (qsizetype i = 0; i < qMax<qsizetype>(l.size(), 1); i += 40) todas << l.mid(i, 40);
    return linhas(todas);
}

uint16_t ECF_Sweda_V150::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // A report the printer still holds open is not closed.
    return teste(cmdSw("08"));
}

uint16_t ECF_Sweda_V150::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& l, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    repita(cmdSw("13S"), 11, 500);
    if (mostraErroDLL()) return 12;
    if (linhas(copiasSw(l, qMax(n, 1))) != 0) return 12;
    repita(cmdSw("08"), 11, 500);
    return mostraErroDLL() ? 12 : 0;
}

uint16_t ECF_Sweda_V150::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString coo;
    for (int i = 0; i < 4 && NumeroCupom(porta, coo) != 0; ++i) camada::Pausa(500);
    const int numero = coo.toInt();
    const QString campoCoo = numero > 0 ? IntToStrZeros(4, numero) : QString();
    if (repita(cmdSw("1900" + campoCoo + UltimaFormaPagamento), 4, 500) != 0) {
        EmitaBipe();
        MostreInformacao(QStringLiteral("(SWEDA) ATENÇÃO\rNão foi possível abrir o comprovante NÃO FISCAL vinculado ao cupom emitido!\rSerá "
                                        "emitida uma leitura X e em seguida as informações desejadas."));
        repita(cmdSw("13S"), 11, 500);
    }
    return UltimoResultadoDLL == 0 ? 0 : 12;
}

uint16_t ECF_Sweda_V150::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    repita(cmdSw("080" + texto.leftJustified(40, ' ', true)), 11, 500);
    return mostraErroDLL() ? 12 : 0;
}

uint16_t ECF_Sweda_V150::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    repita(cmdSw("08"), 6, 100);
    if (mostraErroDLL()) return 12;
    repita(cmdSw("12NN"), 6, 100);
    return mostraErroDLL() ? 12 : 0;
}

uint16_t ECF_Sweda_V150::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& l, int n,
                                                     QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (l.size() > 100) return ImprimaRelatorioGerencial(porta, l, n, r);
    QString ignorado;
    if (const uint16_t resultado = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, ignorado); resultado != 0) return resultado;
    for (const QString& linha : copiasSw(l, qMax(n, 1))) {
        if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, linha, ignorado); resultado != 0) return resultado;
        QCoreApplication::processEvents();
    }
    camada::Pausa(1000);
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Sweda_V150::SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    if (tipo != "SU" && tipo != "SA") return 12;
    if (!AbrePorta(porta)) return 10;
    const bool suprimento = tipo == "SU";
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (suprimento && (dinheiro < 0 || dinheiro > 99)) {
        MostreInformacao(QStringLiteral("(SWEDA) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
        return 10;
    }
    const QString legenda = suprimento ? QStringLiteral("SUPRIMENTO") : QStringLiteral("SANGRIA");
    TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    const QString codigo = ECF_CodigoNaoFiscal(legenda);
    (suprimento ? t.CodigoSuprimento : t.CodigoSangria) = codigo;
    const qsizetype posicao = t.Codigos.indexOf(codigo);
    const QString vinculado = posicao >= 0 ? t.Vinculados.value(posicao) : QString();
    if (codigo.isEmpty() || vinculado.isEmpty() || vinculado == "00") {
        MostreErro(QStringLiteral("(SWEDA) Legenda \"%1\" não cadastrada no ECF!").arg(legenda));
        return 12;
    }
    const std::optional<Valor> v = driverecf::ValorDoTexto(valor);
    const std::optional<QString> campo = v ? Digitos(*v, 2, 12) : std::nullopt;
    if (!campo) return 12;
    if (teste(cmdSw("19" + vinculado + QString(26, ' '))) != 0) return 12;
    if (teste(cmdSw("07" + codigo + *campo + QString(40, ' '))) != 0) return 12;
    if (suprimento && teste(cmdSw("10" + IntToStrZeros(2, dinheiro) + *campo)) != 0) return 12;
    return teste(cmdSw("12NN"));
}
