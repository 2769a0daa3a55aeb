#include "cash/movimentos/registro_movimento.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/cofre.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/receitas_vales.h"
#include "cash/movimentos/sangrias.h"
#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/cheques/arquivo_cheques.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

std::function<void(const char*)> g_passoMovimento;

void passoMovimento(const char* nome) {
    if (g_passoMovimento) g_passoMovimento(nome);
}

// Notes of earlier versions still read: "MOV1" carries no receipt, voucher nor safe deposits,
// "MOV2" no cheque.
constexpr quint32 AssinaturaNotaAntiga = 0x4D4F5631;  // "MOV1"
constexpr quint32 AssinaturaNota2 = 0x4D4F5632;       // "MOV2"
constexpr quint32 AssinaturaNota = 0x4D4F5633;        // "MOV3"

// The station's movements one at a time: between a till's count of equal records and its write,
// another till's equal withdrawal on the same shift would read as this one already stored.
OpcoesTravaRede travaMovimentos() {
    OpcoesTravaRede o;
    o.aguardar = true;
    return o;
}
const QString NomeTrava = QStringLiteral("MOVIMENTOCAIXA");

// What is left: the writes still to make and how many equal records each place held before.
struct NotaMovimento {
    MovimentoCaixa movimento;
    qint32 lancamentosAntes = 0;
    qint32 registrosAntes = 0;
    qint32 chequesAntes = 0;
};

bool temChequeMovimento(const MovimentoCaixa& m) { return m.cheque.leia<"CAIXA">() != 0; }

// The shift's stored cheques equal to the movement's but for the code.
int chequesIguaisMovimento(const MovimentoCaixa& m) {
    if (!temChequeMovimento(m)) return 0;
    int n = 0;
    for (const RegChequePDV& c : ChequesDoCaixa(m.cheque.leia<"CAIXA">()))
        if (std::memcmp(c.dados() + 4, m.cheque.dados() + 4, RegChequePDV::Tamanho - 4) == 0) ++n;
    return n;
}

// The cheque under the next free code.
int graveChequeMovimento(RegChequePDV& cheque) {
    const int32_t codigo = ProximoCodigoCheque();
    if (codigo <= 0) return ResultadoGravacaoCheque::CodigoIndisponivel;
    cheque.grave<"CODIGO">(codigo);
    return GraveCheque(cheque);
}

// -1 when the entries could not be read.
int lancamentosIguais(const RegLancamentoCaixa& r) {
    QList<RegLancamentoCaixa> lista;
    if (!LeiaLancamentosTurno(r.chave(), lista)) return -1;
    int n = 0;
    for (const RegLancamentoCaixa& l : lista)
        if (MesmoLancamentoCaixa(l, r)) ++n;
    return n;
}

// Records of the file under the key equal byte for byte; -1 when the file cannot be read.
int registrosIguais(const QString& arquivo, const char* registro, int tamanho) {
    if (!QFileInfo::exists(arquivo)) return 0;
    auto a = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura);
    if (!a) return -1;
    QByteArray lido(tamanho, '\0');
    int32_t chave = 0;
    std::memcpy(&chave, registro, sizeof chave);
    int32_t p = BusqueRegistroPorChave(*a, chave, lido.data());
    if (p < 0) return p == -1 ? 0 : -1;
    int n = 0;
    for (; p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(lido.data())) return -1;
        if (std::memcmp(lido.constData(), registro, sizeof chave) != 0) break;
        if (std::memcmp(lido.constData(), registro, tamanho) == 0) ++n;
    }
    return n;
}

int registrosIguais(const MovimentoCaixa& m) {
    switch (m.tipo) {
        case TipoMovimento::Despesa:
            return registrosIguais(ArquivoDespesasPDV(), m.despesa.dados(), RegDespesaPDV::Tamanho);
        case TipoMovimento::Receita: return registrosIguais(ArquivoReceitas(), m.receita.dados(), RegReceitaPDV::Tamanho);
        case TipoMovimento::Vale: return registrosIguais(ArquivoValesPDV(), m.vale.dados(), RegValePDV::Tamanho);
        default: return registrosIguais(ArquivoSangrias(), m.sangria.dados(), RegSangria::Tamanho);
    }
}

int graveRegistroMovimento(const MovimentoCaixa& m) {
    switch (m.tipo) {
        case TipoMovimento::Despesa: return GraveDespesaPDV(m.despesa);
        case TipoMovimento::Receita: return GraveReceita(m.receita);
        case TipoMovimento::Vale: return GraveValePDV(m.vale);
        default: return GraveRegistroSangria(m.sangria);
    }
}

QByteArray serialize(const NotaMovimento& n) {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << AssinaturaNota << quint8(n.movimento.tipo) << qint64(n.movimento.numero) << n.lancamentosAntes
      << n.registrosAntes << n.movimento.lancamento.bytes() << n.movimento.sangria.bytes()
      << n.movimento.despesa.bytes() << n.movimento.receita.bytes() << n.movimento.vale.bytes()
      << qint32(n.movimento.tipoCofre) << n.movimento.depositos << n.chequesAntes << n.movimento.cheque.bytes();
    return b;
}

bool leiaNota(const QString& arquivo, NotaMovimento& n) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QDataStream s(&f);
    quint32 assinatura = 0;
    quint8 tipo = 0;
    qint64 numero = 0;
    QByteArray lancamento, sangria, despesa, receita(RegReceitaPDV::Tamanho, '\0'), vale(RegValePDV::Tamanho, '\0'),
        cheque(RegChequePDV::Tamanho, '\0');
    s >> assinatura >> tipo >> numero >> n.lancamentosAntes >> n.registrosAntes >> lancamento >> sangria >> despesa;
    const bool atual = assinatura == AssinaturaNota || assinatura == AssinaturaNota2;
    if (atual) {
        qint32 tipoCofre = 0;
        s >> receita >> vale >> tipoCofre >> n.movimento.depositos;
        n.movimento.tipoCofre = tipoCofre;
    }
    if (assinatura == AssinaturaNota) s >> n.chequesAntes >> cheque;
    if (s.status() != QDataStream::Ok || (!atual && assinatura != AssinaturaNotaAntiga) || tipo < 1 ||
        tipo > (atual ? 5 : 3) || lancamento.size() != RegLancamentoCaixa::Tamanho ||
        sangria.size() != RegSangria::Tamanho || despesa.size() != RegDespesaPDV::Tamanho ||
        receita.size() != RegReceitaPDV::Tamanho || vale.size() != RegValePDV::Tamanho ||
        cheque.size() != RegChequePDV::Tamanho)
        return false;
    n.movimento.tipo = TipoMovimento(tipo);
    n.movimento.numero = numero;
    n.movimento.lancamento = RegLancamentoCaixa::deBytes(lancamento);
    n.movimento.sangria = RegSangria::deBytes(sangria);
    n.movimento.despesa = RegDespesaPDV::deBytes(despesa);
    n.movimento.receita = RegReceitaPDV::deBytes(receita);
    n.movimento.vale = RegValePDV::deBytes(vale);
    n.movimento.cheque = RegChequePDV::deBytes(cheque);
    return true;
}

// Each write is made only when the place holds no more equal records than before the movement
// began: a write that a crash interrupted after its end is not made again.
ResultadoMovimento complete(const NotaMovimento& n) {
    ResultadoMovimento r;
    const MovimentoCaixa& m = n.movimento;
    if (temChequeMovimento(m)) {
        passoMovimento("cheque");
        const int cheques = chequesIguaisMovimento(m);
        RegChequePDV c = m.cheque;
        if (cheques < 0)
            r.cheque = -1;
        else if (cheques <= n.chequesAntes)
            r.cheque = graveChequeMovimento(c);
    }
    passoMovimento("lancamento");
    const int lancamentos = lancamentosIguais(m.lancamento);
    if (lancamentos < 0)
        r.lancamento = ResultadoLancamento::ErroTabela;
    else if (lancamentos <= n.lancamentosAntes)
        r.lancamento = GraveLancamentoCaixa(m.lancamento);
    passoMovimento("registro");
    const int registros = registrosIguais(m);
    if (registros < 0)
        r.registro = ResultadoGravacao::ErroAberturaEspaco;
    else if (registros <= n.registrosAntes)
        r.registro = graveRegistroMovimento(m);
    if (m.numero > 0) {
        passoMovimento("tabela");
        r.tabela = InsiraSangriaBD(m.sangria, m.numero);
    }
    // Each deposit under the number noted for it: a row already there is not inserted again.
    for (const QString& deposito : m.depositos) {
        passoMovimento("tabela");
        RegSangria linha = m.sangria;
        linha.grave<"VALOR">(ValorDepositoCofre(deposito));
        const int64_t numero = CampoDepositoCofre(deposito, 14).toLongLong();
        if (numero <= 0 || !InsiraSangriaBD(linha, numero, deposito)) r.tabela = false;
    }
    passoMovimento("fim");
    ApagueArquivo(ArquivoMovimentoPendente());
    return r;
}

}  // namespace

void instalePassoMovimentoCaixa(std::function<void(const char*)> passo) { g_passoMovimento = std::move(passo); }

// One note per terminal: a PDV folder may serve a till and the PDV server beside it.
QString ArquivoMovimentoPendente() {
    return caminho(frmMain().PastaPDV, QStringLiteral("MOVIMENTO_CAIXA_%1.PND").arg(frmMain().NumeroPDV));
}

ResultadoMovimento GraveMovimentoCaixa(const MovimentoCaixa& movimento) {
    // A movement left by a crash goes first: its counts were taken before this one began.
    RecupereMovimentoPendente();
    TravaArquivoControle trava(NomeTrava, travaMovimentos());
    if (!trava) {
        ResultadoMovimento r;
        r.lancamento = r.registro = ResultadoGravacao::ErroAberturaEspaco;
        r.cheque = temChequeMovimento(movimento) ? -1 : 0;
        r.tabela = movimento.numero <= 0;
        return r;
    }
    // Under the station's lock no other till registers a deposit between this check and the rows.
    for (const QString& deposito : movimento.depositos) {
        if (DepositoRegistrado(ChaveDeposito(deposito, movimento.tipoCofre)) == 0) continue;
        ResultadoMovimento r;
        r.lancamento = r.registro = ResultadoGravacao::ErroEscrita;
        r.tabela = false;
        r.depositoRegistrado = true;
        frmMain().BDLog(Utf8("Sangria do cofre não gravada: depósito já registrado ou não verificado: ") +
                            CampoDepositoCofre(deposito, 4),
                        false);
        return r;
    }
    NotaMovimento n{movimento, lancamentosIguais(movimento.lancamento), registrosIguais(movimento),
                    chequesIguaisMovimento(movimento)};
    passoMovimento("diario");
    if (n.lancamentosAntes < 0 || n.registrosAntes < 0 || n.chequesAntes < 0 ||
        !SubstituaArquivo(ArquivoMovimentoPendente(), serialize(n))) {
        // Without the note a crash could not tell what was written: nothing is, and the operator
        // keeps the printed document.
        ResultadoMovimento r;
        r.lancamento = n.lancamentosAntes < 0 ? ResultadoLancamento::ErroTabela : ResultadoGravacao::ErroEscrita;
        r.registro = ResultadoGravacao::ErroEscrita;
        r.cheque = temChequeMovimento(movimento) ? -1 : 0;
        r.tabela = movimento.numero <= 0;
        frmMain().BDLog(Utf8("Movimento de caixa não gravado: nota de gravação ") + ArquivoMovimentoPendente() +
                            Utf8(" não pôde ser escrita."),
                        false);
        return r;
    }
    return complete(n);
}

bool RecupereMovimentoPendente() {
    const QString arquivo = ArquivoMovimentoPendente();
    if (!QFileInfo::exists(arquivo)) return false;
    NotaMovimento n;
    if (!leiaNota(arquivo, n)) {
        // SubstituaArquivo leaves a note whole or not at all; one that does not read is not ours.
        ApagueArquivo(arquivo + QStringLiteral(".BAD"));
        QFile::rename(arquivo, arquivo + QStringLiteral(".BAD"));
        frmMain().BDLog(Utf8("Nota de movimento de caixa ilegível posta de lado: ") + arquivo, false);
        return false;
    }
    TravaArquivoControle trava(NomeTrava, travaMovimentos());
    if (!trava) return false;
    const ResultadoMovimento r = complete(n);
    if (r.lancamento != 0 || r.registro != 0 || r.cheque != 0 || !r.tabela)
        frmMain().BDLog(Utf8("Movimento de caixa interrompido no turno ") + QString::number(n.movimento.lancamento.chave()) +
                            Utf8(" completado com falhas."),
                        false);
    return true;
}
