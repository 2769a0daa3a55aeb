#include "cash/lancamentos.h"

#include "cash/bd_caixa.h"
#include "cash/canal_servidor.h"
#include "cash/config_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString NomeArquivo = QStringLiteral("CAIXAS_LANCAMENTOS");
const QString Requisicao = QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS");

QString arquivoLancamentos(const QString& pasta) {
    return encontreArquivo(pasta, NomeArquivo + QStringLiteral(".DAT"));
}

int32_t diaSerial(const QString& data) { return DataValida(data) ? DataToDiaSerial(data) : 0; }

// The shift's run of entries in a record file, in the order they were written.
int leiaDoArquivo(const QString& arquivo, int32_t turno, QList<RegLancamentoCaixa>& lista) {
    auto a = abraArquivoRegistros(arquivo, RegLancamentoCaixa::Tamanho, ModoAbertura::Leitura);
    if (!a) return 2;
    RegLancamentoCaixa r;
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < 0) return 0;
    // A shift's entries lie together: after the search they are read many at a time.
    constexpr int64_t PorLeitura = 256;
    const int64_t n = a->quantidade();
    QByteArray bloco;
    while (p < n) {
        const int64_t k = std::min(PorLeitura, n - p);
        bloco.resize(k * RegLancamentoCaixa::Tamanho);
        if (!a->posicione(p) || !a->leia(bloco.data(), k)) return 3;
        for (int64_t i = 0; i < k; ++i) {
            r = RegLancamentoCaixa::deBytes(QByteArrayView(bloco).sliced(i * RegLancamentoCaixa::Tamanho));
            if (r.chave() != turno) return 0;
            lista << r;
        }
        p += k;
    }
    return 0;
}

// The table road: 0 read, 2 when the query failed.
int leiaDaTabela(int32_t turno, QList<RegLancamentoCaixa>& lista, const QString& mensagemErro) {
    ConsultaCaixa q;
    if (!q.crie()) return 2;
    q.prepare(QStringLiteral("SELECT * FROM CAIXAS_LANCAMENTOS WHERE CODIGO_CAIXA=:CODIGO"), {{"CODIGO", turno}});
    if (!BD().FB_OpenQuery(*q)) {
        if (!mensagemErro.isEmpty()) frmMain().BDLog(mensagemErro + q.erro(), true);
        return 2;
    }
    RegLancamentoCaixa r;
    for (; !q->eof(); q->proximo()) {
        LeiaLinhaLancamento(*q, r);
        lista << r;
    }
    return 0;
}

int leia(int32_t turno, QList<RegLancamentoCaixa>& lista, const QString& mensagemErro) {
    lista.clear();
    if (turno < PrimeiroCodigoTurnoTabela) return leiaDoArquivo(ArquivoLancamentos(), turno, lista);
    return leiaDaTabela(turno, lista, mensagemErro);
}

// The server's answer counts only when it names the shift: an answer that reports an error
// means the entry was not stored there.
bool respostaConfirma(const QStringList& linhas, int32_t turno) {
    return !linhas.isEmpty() && linhas.first().trimmed() == QString::number(turno);
}

int graveNoServidor(CanalServidorPDV& canal, const RegLancamentoCaixa& r) {
    const QString arquivo = caminho(canal.pastaRequisicoes(), NomeArquivo + canal.sufixo() + QStringLiteral(".REG"));
    if (QFileInfo::exists(arquivo)) ApagueArquivo(arquivo);
    const uint8_t gravado = GraveRegistroOrdenado(arquivo, r, true);
    if (gravado != 0) return gravado;
    QStringList linhas;
    if (!canal.envieRequisicaoArquivo(Requisicao, 20, linhas)) {
        if (QFileInfo::exists(arquivo)) ApagueArquivo(arquivo);
        MostreMensagem(linhas.join('\r'));
        return ResultadoLancamento::SemResposta;
    }
    if (respostaConfirma(linhas, r.chave())) return ResultadoLancamento::Gravado;
    MostreMensagem(linhas.join('\r'));
    return ResultadoLancamento::RecusadoServidor;
}

}  // namespace

QString ArquivoLancamentos() { return arquivoLancamentos(frmMain().PastaPDV); }

int GraveLancamentoCaixa(const RegLancamentoCaixa& r) {
    if (r.chave() >= PrimeiroCodigoTurnoTabela)
        return InsiraLancamentoCaixaBD(r) ? ResultadoLancamento::Gravado : ResultadoLancamento::ErroTabela;
    CanalServidorPDV& canal = canalServidorPDV();
    if (canal.conectado() && !canal.servidorLocal()) return graveNoServidor(canal, r);
    return GraveRegistroOrdenado(ArquivoLancamentos(), r, true);
}

RegLancamentoCaixa LancamentoVendaDoCupom(const RegCupom& cupom) {
    RegLancamentoCaixa r;
    r.grave<"CODIGO_CAIXA">(cupom.leia<"COD_CAIXA">());
    r.grave<"TIPO">(TipoLancamento::Venda);
    r.grave<"CODIGO_TIPO">(cupom.leia<"INDEXFIELD">());
    r.grave<"VALOR">(cupom.leia<"TOTAL">());
    r.grave<"DC">(0);
    for (int i = 0; i < 4; ++i) {
        r.grave<"FORMAPG">(cupom.leia<"FORMAPG_COD">(i), i);
        r.grave<"VALOR_FORMAPG">(cupom.leia<"VALOR">(i), i);
        r.grave<"DEPOSITO">(cupom.leia<"DATA_DEPOSITO">(i), i);
    }
    r.grave<"FORMAPG">(0, 4);  // sales leave the fifth slot 0
    r.grave<"OPERADOR">(cupom.leia<"OPERADOR_CODPEMU">());
    return r;
}

bool GraveLancamentoVenda(const RegCupom& cupom) {
    return GraveLancamentoCaixa(LancamentoVendaDoCupom(cupom)) == ResultadoLancamento::Gravado;
}

int LancamentoVendaExiste(const RegCupom& cupom) {
    QList<RegLancamentoCaixa> lancamentos;
    if (!LeiaLancamentosTurno(cupom.leia<"COD_CAIXA">(), lancamentos)) return -1;
    for (const RegLancamentoCaixa& l : lancamentos)
        if ((l.leia<"TIPO">() == TipoLancamento::Venda || l.leia<"TIPO">() == TipoLancamento::VendaCancelada) &&
            l.leia<"CODIGO_TIPO">() == cupom.chave())
            return 1;
    return 0;
}

bool CanceleLancamentoVenda(const RegCupom& cupom) {
    const int32_t turno = cupom.leia<"COD_CAIXA">();
    const int32_t chave = cupom.leia<"INDEXFIELD">();
    if (turno >= PrimeiroCodigoTurnoTabela) {
        ConsultaCaixa q;
        if (!q.crie()) return false;
        q.prepare(QStringLiteral("UPDATE CAIXAS_LANCAMENTOS SET TIPO=4, VALOR=0, FORMAPG_1=-1, FORMAPG_2=-1, FORMAPG_3=-1, "
                                 "FORMAPG_4=-1, VALOR_1=0, VALOR_2=0, VALOR_3=0, VALOR_4=0, CODIGOPEMU_OPERADOR=0 "
                                 "WHERE (CODIGO_CAIXA=:CAIXA AND TIPO=0 AND CODIGO_TIPO=:CHAVE)"),
                  {{"CAIXA", turno}, {"CHAVE", chave}});
        if (!q.executeProtegido()) {
            frmMain().BDLog(QStringLiteral("Erro SQL ao cancelar registro de cupom fiscal cancelado no caixa ") +
                                QString::number(turno) + '.' + '\r' + q.erro(),
                            true);
            return false;
        }
        return q->linhasAfetadas() > 0;
    }
    auto a = abraArquivoRegistros(ArquivoLancamentos(), RegLancamentoCaixa::Tamanho, ModoAbertura::LeituraEscrita);
    if (!a) return false;
    RegLancamentoCaixa r;
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < 0) return false;
    const int64_t n = a->quantidade();
    for (; p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) return false;
        if (r.chave() != turno) return false;
        if (r.leia<"CODIGO_TIPO">() != chave) continue;
        // Other kinds carry their own documents' numbers there (a payment's settlement, a
        // freight voucher): only the coupon's sale entry is cancelled.
        const int32_t tipo = r.leia<"TIPO">();
        if (tipo == TipoLancamento::VendaCancelada) return true;  // done before
        if (tipo != TipoLancamento::Venda) continue;
        r.grave<"TIPO">(TipoLancamento::VendaCancelada);
        r.grave<"VALOR">(Valor());
        for (int i = 0; i < 5; ++i) r.grave<"FORMAPG">(-1, i);
        for (int i = 0; i < 4; ++i) r.grave<"VALOR_FORMAPG">(Valor(), i);
        r.grave<"OPERADOR">(Valor());
        // On the disk before the cancelling goes on: a cancelled sale never counts again.
        return a->posicione(p) && a->grave(r.dados()) && a->sincronize();
    }
    return false;
}

namespace {

// The insert of an entry with its values bound, on the query given.
void prepareInsercaoLancamento(Consulta& q, const RegLancamentoCaixa& r) {
    q.definaSQL(QStringLiteral(
        "INSERT INTO CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, CODIGO_TIPO, VALOR, DC, CODIGOPEMU_OPERADOR, "
        "FORMAPG_1, VALOR_1, DEPOSITO_1, FORMAPG_2, VALOR_2, DEPOSITO_2, FORMAPG_3, VALOR_3, DEPOSITO_3, "
        "FORMAPG_4, VALOR_4, DEPOSITO_4) VALUES (:CODIGO_CAIXA, :TIPO, :CODIGO_TIPO, :VALOR, :DC, "
        ":CODIGOPEMU_OPERADOR, :FORMAPG_1, :VALOR_1, :DEPOSITO_1, :FORMAPG_2, :VALOR_2, :DEPOSITO_2, "
        ":FORMAPG_3, :VALOR_3, :DEPOSITO_3, :FORMAPG_4, :VALOR_4, :DEPOSITO_4)"));
    q.parametro("CODIGO_CAIXA", r.leia<"CODIGO_CAIXA">());
    q.parametro("TIPO", r.leia<"TIPO">());
    q.parametro("CODIGO_TIPO", r.leia<"CODIGO_TIPO">());
    q.parametro("VALOR", r.leia<"VALOR">());
    q.parametro("DC", int32_t(r.leia<"DC">()));
    q.parametro("CODIGOPEMU_OPERADOR", r.leia<"OPERADOR">().parteInteira());
    static const char* const formas[] = {"FORMAPG_1", "FORMAPG_2", "FORMAPG_3", "FORMAPG_4"};
    static const char* const valores[] = {"VALOR_1", "VALOR_2", "VALOR_3", "VALOR_4"};
    static const char* const depositos[] = {"DEPOSITO_1", "DEPOSITO_2", "DEPOSITO_3", "DEPOSITO_4"};
    for (int i = 0; i < 4; ++i) {
        q.parametro(QLatin1StringView(formas[i]), r.leia<"FORMAPG">(i));
        q.parametro(QLatin1StringView(valores[i]), r.leia<"VALOR_FORMAPG">(i));
        q.parametro(QLatin1StringView(depositos[i]), diaSerial(r.leia<"DEPOSITO">(i)));
    }
}

}  // namespace

bool InsiraLancamentoCaixaBD(const RegLancamentoCaixa& r) {
    ConsultaCaixa q;
    if (q.crie()) {
        prepareInsercaoLancamento(*q, r);
        if (q.executeProtegido()) return true;
    }
    frmMain().BDLog(MensagemFalhaLancamentoBD(q.consulta ? q.erro() : QString()), true);
    return false;
}

QString MensagemFalhaLancamentoBD(const QString& erro) {
    return QString::fromUtf8("Erro SQL ao incluir novo registro de lançamentos do caixa! Anote o número do documento "
                             "emitido e entre em contato com o responsável informando esta ocorrência!\r") +
           erro;
}

bool InsiraLancamentoCaixaNaTransacao(Transacao& transacao, const RegLancamentoCaixa& lancamento, QString& falha) {
    Consulta q(transacao.conexao(), &transacao);
    prepareInsercaoLancamento(q, lancamento);
    if (q.execute() && q.linhasAfetadas() == 1) return true;
    falha = q.erro().texto();
    return false;
}

int ProcesseAskSaveCaixasLancamentos(const QString& nomeRequisicao) {
    const CanalServidorPDV& canal = canalServidorPDV();
    const QString pastaReq = canal.pastaRequisicoes();
    const QString pastaResp = canal.pastaRespostas();
    QString resposta = QStringLiteral("ERRO (SERVER)\rErro desconhecido!");
    int codigo = 1;

    QString sufixo = QFileInfo(nomeRequisicao).fileName();
    sufixo.remove(Requisicao + '_');
    if (sufixo.contains('.')) sufixo.truncate(sufixo.lastIndexOf('.'));
    const QString arquivo = caminho(pastaReq, NomeArquivo + sufixo + QStringLiteral(".REG"));
    if (QFileInfo(arquivo).size() != RegLancamentoCaixa::Tamanho) {
        resposta = QString::fromUtf8("ERRO (SERVER)\rVersão do banco de dados do PDV originário da informação "
                                     "diferente do PDV servidor!");
        codigo = 4;
    } else if (auto a = abraArquivoRegistros(arquivo, RegLancamentoCaixa::Tamanho, ModoAbertura::Leitura)) {
        RegLancamentoCaixa r;
        if (a->posicione(0) && a->leia(r.dados())) {
            a.reset();
            codigo = GraveRegistroOrdenado(ArquivoLancamentos(), r, true);
            resposta = codigo == 0 ? QString::number(r.chave())
                                   : QStringLiteral("ERRO (SERVER)\rErro ") + QString::number(codigo) +
                                         QString::fromUtf8(" ao salvar informaçõoes em disco no arquivo de "
                                                           "CAIXAS_LANÇAMENTOS!");
        }
    }
    if (QFileInfo::exists(arquivo)) ApagueArquivo(arquivo);
    const QString requisicao = caminho(pastaReq, QFileInfo(nomeRequisicao).fileName());
    if (QFileInfo::exists(requisicao)) ApagueArquivo(requisicao);
    // The asking terminal sees the answer only under its final name, whole.
    const QString nome = QFileInfo(nomeRequisicao).completeBaseName();
    const QString pronta = caminho(pastaResp, nome + QStringLiteral(".RET"));
    const QString escrita = caminho(pastaResp, nome + QStringLiteral(".ASK"));
    if (GraveArquivoTexto(escrita, resposta)) RenomeieArquivo(escrita, pronta);
    return codigo;
}

void LeiaLinhaLancamento(const Consulta& q, RegLancamentoCaixa& r) {
    r.limpe();
    r.grave<"CODIGO_CAIXA">(q.campo("CODIGO_CAIXA").inteiro());
    r.grave<"TIPO">(q.campo("TIPO").inteiro());
    r.grave<"CODIGO_TIPO">(q.campo("CODIGO_TIPO").inteiro());
    r.grave<"VALOR">(q.campo("VALOR").valor());
    r.grave<"DC">(uint16_t(q.campo("DC").inteiro()));
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        r.grave<"FORMAPG">(q.campo("FORMAPG_" + n).inteiro(), i);
        r.grave<"VALOR_FORMAPG">(q.campo("VALOR_" + n).valor(), i);
        const int32_t deposito = q.campo("DEPOSITO_" + n).inteiro();
        if (deposito > 0) r.grave<"DEPOSITO">(DiaSerialToData(deposito), i);
    }
    r.grave<"OPERADOR">(Valor::deInteiro(q.campo("CODIGOPEMU_OPERADOR").inteiro()));
}

bool LeiaLancamentosTurno(int32_t turno, QList<RegLancamentoCaixa>& lancamentos) {
    return leia(turno, lancamentos, {}) == 0;
}

int32_t PosicaoLancamentosCaixa(int32_t turno) {
    auto a = abraArquivoRegistros(ArquivoLancamentos(), RegLancamentoCaixa::Tamanho, ModoAbertura::Leitura);
    if (!a) return -1;
    RegLancamentoCaixa r;
    return BusqueRegistroPorChave(*a, turno, r);
}

int SaldoTurno(int32_t turno, Valor& saldo, int& quantidade) {
    saldo = Valor();
    quantidade = 0;
    RegCaixaTotal caixa;
    if (!LeiaCaixaTotal(turno, caixa)) return 1;
    saldo = caixa.leia<"VALOR_ABERTURA">();
    QList<RegLancamentoCaixa> lista;
    const int codigo = leia(turno, lista,
                            QString::fromUtf8("ERRO SQL ao buscar dados na tabela CAIXAS_LANCAMENTOS para "
                                              "totalização do turno!\r"));
    for (const RegLancamentoCaixa& r : lista) {
        ++quantidade;
        saldo += r.leia<"DC">() != 0 ? -r.leia<"VALOR">() : r.leia<"VALOR">();
    }
    return codigo;
}

Valor ParteForaDinheiroLancamento(const RegLancamentoCaixa& lancamento) {
    Valor fora;
    for (int i = 0; i < 4; ++i) {
        const int32_t indice = lancamento.leia<"FORMAPG">(i);
        if (indice <= 0) continue;
        RegFormaPagamento forma;
        // A form that cannot be read is taken as money: the drawer is never promised less than it holds.
        if (!ReturnFormaPagamento_ByIndex(indice, forma) || forma.chave() != indice ||
            forma.leia<"TIPO">() == TipoFormaDinheiro)
            continue;
        fora += lancamento.leia<"VALOR_FORMAPG">(i);
    }
    const Valor valor = lancamento.leia<"VALOR">();
    const Valor absoluto = valor < Valor() ? -valor : valor;
    return fora > absoluto ? absoluto : fora;
}

int DinheiroTurno(int32_t turno, Valor& dinheiro, Valor& outrasFormas) {
    dinheiro = outrasFormas = Valor();
    RegCaixaTotal caixa;
    if (!LeiaCaixaTotal(turno, caixa)) return 1;
    dinheiro = caixa.leia<"VALOR_ABERTURA">();
    QList<RegLancamentoCaixa> lista;
    const int codigo = leia(turno, lista,
                            QString::fromUtf8("ERRO SQL ao buscar dados na tabela CAIXAS_LANCAMENTOS para "
                                              "totalização do turno!\r"));
    for (const RegLancamentoCaixa& r : lista) {
        const bool sai = r.leia<"DC">() != 0;
        const Valor fora = ParteForaDinheiroLancamento(r);
        const Valor emDinheiro = r.leia<"VALOR">() - (r.leia<"VALOR">() < Valor() ? -fora : fora);
        dinheiro += sai ? -emDinheiro : emDinheiro;
        outrasFormas += sai ? -fora : fora;
    }
    return codigo;
}

bool CaixaNecessitaSangria(int32_t turno) {
    RegCaixaTotal caixa;
    if (!LeiaCaixaTotal(turno, caixa)) return false;
    QList<RegLancamentoCaixa> lista;
    if (leia(turno, lista,
             QString::fromUtf8("ERRO SQL ao buscar dados na tabela CAIXAS_LANCAMENTOS para verificação da "
                               "necessidade de sangria!\r")) != 0 ||
        lista.isEmpty())
        return false;
    // The money in the drawer: what came in other forms is not there to be taken.
    Valor saldo = caixa.leia<"VALOR_ABERTURA">();
    for (const RegLancamentoCaixa& r : lista) {
        const Valor valor = r.leia<"VALOR">();
        const Valor fora = ParteForaDinheiroLancamento(r);
        switch (r.leia<"TIPO">()) {
        case TipoLancamento::VendaCancelada: break;
        // Money taken out counts out whatever its mark says.
        case TipoLancamento::Saida: saldo -= (valor < Valor() ? -valor : valor) - fora; break;
        default: {
            const Valor emDinheiro = valor - (valor < Valor() ? -fora : fora);
            saldo += r.leia<"DC">() != 0 ? -emDinheiro : emDinheiro;
            break;
        }
        }
    }
    return saldo >= configCaixa().SangriaValor;
}

int32_t DataInicioCaixasBD() {
    ConsultaCaixa q, dias;
    if (!q.crie() || !dias.crie()) return 0;
    // The first seven days of table-road coupons, one at a time along the date index from the
    // start: each read stops at its first row, so the start reads a few days' rows, never every
    // coupon sorted. The shift's own index is kept out of the day's read (COD_CAIXA+0): through
    // it the engine would first mark every table-road coupon ever stored.
    int32_t anterior = INT32_MIN;
    for (int n = 0; n < 7; ++n) {
        q.prepare(QStringLiteral("SELECT FIRST 1 DATA FROM CUPOM_MAIN WHERE DATA > :ANTERIOR AND COD_CAIXA+0 >= 2000000 "
                                 "ORDER BY DATA ASC"),
                  {{"ANTERIOR", anterior}});
        if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
        const int32_t dia = q->campo("DATA").inteiro();
        q->feche();
        dias.prepare(QStringLiteral("SELECT FIRST 1 COD_CAIXA FROM CUPOM_MAIN WHERE (DATA=:DIA) AND (COD_CAIXA<2000000)"),
                     {{"DIA", dia}});
        if (BD().FB_OpenQuery(*dias) && dias->eof()) return dia;
        anterior = dia;
    }
    return 0;
}

bool MesmoLancamentoCaixa(const RegLancamentoCaixa& a, const RegLancamentoCaixa& b) {
    if (a.leia<"CODIGO_CAIXA">() != b.leia<"CODIGO_CAIXA">() || a.leia<"TIPO">() != b.leia<"TIPO">() ||
        a.leia<"CODIGO_TIPO">() != b.leia<"CODIGO_TIPO">() || a.leia<"VALOR">() != b.leia<"VALOR">() ||
        a.leia<"DC">() != b.leia<"DC">() || a.leia<"OPERADOR">() != b.leia<"OPERADOR">())
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.leia<"FORMAPG">(i) != b.leia<"FORMAPG">(i) || a.leia<"VALOR_FORMAPG">(i) != b.leia<"VALOR_FORMAPG">(i))
            return false;
    return true;
}
