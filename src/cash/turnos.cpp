#include "cash/turnos.h"

#include "data/records/layouts_afericao.h"
#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/saques_frota.h"
#include "cash/opcoes_conta_corrente.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/consulta_na_transacao.h"
#include "data/records/linha_caixa_total.h"
#include "registry/arquivos_cadastros.h"

#include <QCoreApplication>

namespace {

const QString SelecioneAbertos = QStringLiteral(
    "SELECT * FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO<=0) AND (DELETED='F') ORDER BY DATA_ABERTURA ASC");

QString arquivoVersao() { return ArquivoPDV(QStringLiteral("CAIXAS_TOTAL.BD")); }

void logueMostre(const QString& mensagem, const QString& erro) {
    frmMain().BDLog(mensagem + erro, true);
}

}  // namespace

int TamanhoRegCaixasTotal() { return RegCaixaTotal::Tamanho; }

bool GraveVersaoCaixasTotal() { return GraveVersaoArquivo(arquivoVersao(), TamanhoRegCaixasTotal()); }

int LeiaVersaoCaixasTotal() { return LeiaVersaoArquivo(arquivoVersao()); }

int32_t NovoCodigoCaixaTotal() {
    ConsultaCaixa q;
    const int32_t codigo = q.crie() ? BD().FB_ProximoGenID(*q, QStringLiteral("CAIXAS_TOTAL_G1")) : 0;
    if (codigo > 0) return codigo;
    frmMain().BDLog(QString::fromUtf8("Erro SQL ao retornar novo código GENERATOR (CAIXAS_TOTAL_G1) para "
                                      "criação de novo registro! Avise ao responsável pela informática do "
                                      "problema!"),
                    true);
    QCoreApplication::quit();
    return 0;
}

bool PrepareInsercaoTurno(Consulta& q, const RegCaixaTotal& r) {
    const int32_t cupomInicial = BD().FB_ProximoGenID(q, QStringLiteral("CUPOM_G1"));
    if (cupomInicial <= 0) return false;
    q.feche();
    q.definaSQL(QStringLiteral(
        "insert into CAIXAS_TOTAL (INDEXFIELD, DELETED, DATA_ABERTURA, DATA_FECHAMENTO, HORA_ABERTURA, "
        "HORA_FECHAMENTO, CAIXA, RESPONSAVEL, BICOS, VALOR_ABERTURA, VALOR_FECHAMENTO, DIF_CAIXA, TROCO_FINAL, "
        "IDCOPIA, CODIGOPEMU_OPERADOR, CUPOM_MAIN_ID_INICIAL, OPERACAO_STAND_ALONE) values (:INDEXFIELD, "
        ":DELETED, :DATA_ABERTURA, :DATA_FECHAMENTO, :HORA_ABERTURA, :HORA_FECHAMENTO, :CAIXA, :RESPONSAVEL, "
        ":BICOS, :VALOR_ABERTURA, :VALOR_FECHAMENTO, :DIF_CAIXA, :TROCO_FINAL, :IDCOPIA, :CODIGOPEMU_OPERADOR, "
        ":CUPOM_MAIN_ID_INICIAL, :OPERACAO_STAND_ALONE)"));
    VinculeColunasCaixaTotal(q, r);
    q.parametro("CUPOM_MAIN_ID_INICIAL", cupomInicial);
    q.parametro("OPERACAO_STAND_ALONE", BoolToTF(frmMain().ModoStandAlone));
    return true;
}

bool InsiraCaixaTotal(const RegCaixaTotal& turno) {
    if (turno.leia<"INDEXFIELD">() <= 0) return false;
    ConsultaCaixa q;
    if (q.crie() && PrepareInsercaoTurno(*q, turno) && q.executeProtegido()) return true;
    logueMostre(QString::fromUtf8("Erro SQL ao incluir novo registro de caixa_total! Entre em contato com o "
                                  "responsável informando esta ocorrência!\r"),
                q.consulta ? q.erro() : QString());
    return false;
}

bool LeiaCaixaTotal(int32_t codigo, RegCaixaTotal& turno) {
    CaixaTotalCompleto completo;
    return LeiaCaixaTotalCompleto(codigo, turno, completo);
}

ConsultaTurno ConsulteCaixaTotal(int32_t codigo, RegCaixaTotal& turno, Transacao* transacao) {
    CaixaTotalCompleto completo;
    return ConsulteCaixaTotalCompleto(codigo, turno, completo, transacao);
}

ConsultaTurno ConsulteCaixaTotalCompleto(int32_t codigo, RegCaixaTotal& turno, CaixaTotalCompleto& completo,
                                         Transacao* transacao) {
    completo = CaixaTotalCompleto();
    const ConsultaNaTransacao leitura(transacao);
    Consulta* q = leitura.consulta();
    if (!q) return ConsultaTurno::Falhou;
    q->feche();
    q->definaSQL(QStringLiteral("SELECT * FROM CAIXAS_TOTAL WHERE INDEXFIELD=:C"));
    q->parametro(QStringLiteral("C"), codigo);
    if (!q->abra()) return ConsultaTurno::Falhou;
    if (q->eof()) return ConsultaTurno::Ausente;
    LeiaLinhaCaixaTotal(*q, turno);
    completo.FechadoSemAbastPendentes = q->campo("FECHADO_SEM_ABAST_PENDENTES").texto() == QLatin1String("T");
    completo.UltimoCaixa = q->campo("ULTIMO_CAIXA").texto() == QLatin1String("T");
    completo.SeqFechamento = q->campo("SEQ_FECHAMENTO").inteiro();
    completo.OperacaoStandAlone = TFToBool(q->campo("OPERACAO_STAND_ALONE").texto());
    return ConsultaTurno::Lido;
}

bool LeiaCaixaTotalCompleto(int32_t codigo, RegCaixaTotal& turno, CaixaTotalCompleto& completo) {
    return ConsulteCaixaTotalCompleto(codigo, turno, completo) == ConsultaTurno::Lido;
}

bool CaixaTotalAberto(int32_t codigo, RegCaixaTotal& turno) {
    return LeiaCaixaTotal(codigo, turno) && turno.leia<"DATA_FECHAMENTO">().isEmpty();
}

bool ListeTurnosAbertos(QList<RegCaixaTotal>& turnos) {
    turnos.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(SelecioneAbertos);
    if (!BD().FB_OpenQuery(*q)) return false;
    RegCaixaTotal r;
    for (; !q->eof(); q->proximo()) {
        LeiaLinhaCaixaTotal(*q, r);
        turnos << r;
    }
    return true;
}

bool ListeTurnosFechadosDesde(int32_t dia, QList<RegCaixaTotal>& turnos) {
    turnos.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT * FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO>=:DIA) AND DELETED='F' "
                             "ORDER BY DATA_FECHAMENTO DESC, HORA_FECHAMENTO DESC"),
              {{"DIA", dia}});
    if (!BD().FB_OpenQuery(*q)) return false;
    RegCaixaTotal r;
    for (; !q->eof(); q->proximo()) {
        LeiaLinhaCaixaTotal(*q, r);
        turnos << r;
    }
    return true;
}

namespace {
const QString SessaoFechamentoServidor = QStringLiteral("FECHAMENTO TURNO SERVIDOR");
}  // namespace

bool NoteFechamentoNoServidor(ConsultaCaixa& q, int32_t turno) {
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES (:SESSAO, :CHAVE, '', "
                             "cast(current_timestamp as varchar(24))) MATCHING (SESSAO, CHAVE, USUARIO)"),
              {{"SESSAO", SessaoFechamentoServidor}, {"CHAVE", QString::number(turno)}});
    return q->execute();
}

qint64 SegundosDesdeFechamento(int32_t turno) {
    ConsultaCaixa q;
    if (!q.crie()) return -1;
    q.prepare(QStringLiteral("SELECT datediff(second from cast(VALOR as timestamp) to current_timestamp) AS IDADE FROM REGS "
                             "WHERE SESSAO=:SESSAO AND CHAVE=:CHAVE AND USUARIO=''"),
              {{"SESSAO", SessaoFechamentoServidor}, {"CHAVE", QString::number(turno)}});
    if (!BD().FB_OpenQuery(*q) || q->eof() || q->campo(QStringLiteral("IDADE")).nulo()) return -1;
    const qint64 idade = q->campo(QStringLiteral("IDADE")).inteiro64();
    return idade >= 0 ? idade : -1;
}

bool ExcluaCaixaTotal(int32_t codigo) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("DELETE FROM CAIXAS_TOTAL WHERE INDEXFIELD=:CODIGO"), {{"CODIGO", codigo}});
    if (q.executeProtegido()) return q->linhasAfetadas() > 0;
    logueMostre(QString::fromUtf8("Erro SQL ao executar exclusão de registro na tabela CAIXAS_TOTAL! Entre em "
                                  "contato com o responsável pela informática e avise o ocorrido!"),
                QString());
    return false;
}

bool ExcluaTurno(int32_t codigo) { return !ExcluaCaixaTotal(codigo); }

QString DescricaoCaixaDoTurno(int32_t codigo) {
    RegCaixaTotal turno;
    RegCaixa caixa;
    if (!LeiaCaixaTotal(codigo, turno) || !LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) return {};
    return caixa.leia<"DESCRICAO">();
}

void CaixasDoPeriodo(int32_t primeiroDia, int32_t ultimoDia, QStringList& lista) {
    lista.clear();
    ConsultaCaixa q;
    if (!q.crie()) return;
    q.prepare(QStringLiteral("SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE (DATA_ABERTURA>=:PRIMEIRO AND "
                             "DATA_ABERTURA<=:ULTIMO) AND DELETED='F' ORDER BY INDEXFIELD ASC"),
              {{"PRIMEIRO", primeiroDia}, {"ULTIMO", ultimoDia}});
    if (!BD().FB_OpenQuery(*q)) return;
    for (; !q->eof(); q->proximo()) lista << QString::number(q->campo("INDEXFIELD").inteiro());
}

int32_t UltimoCaixaFechado() {
    ConsultaCaixa q;
    if (!q.crie()) return 0;
    q.prepare(QStringLiteral(
        "SELECT FIRST 1 INDEXFIELD FROM CAIXAS_TOTAL WHERE DATA_FECHAMENTO>0 ORDER BY INDEXFIELD DESC"));
    if (!BD().FB_OpenQuery(*q)) {
        logueMostre(QString::fromUtf8("Erro ao buscar dados do último caixa finalizado! "), q.erro());
        return 0;
    }
    return q->eof() ? 0 : q->campo("INDEXFIELD").inteiro();
}

bool TurnoTemMovimento(int32_t codigo) {
    // A shift with fleet withdrawals has movement, when the fleet accounts are on.
    if (opcoesContaCorrente().NovaContaCorrente) {
        QStringList saques;
        if (ListeSaquesFrotaDoCaixa(codigo, saques) && !saques.isEmpty()) return true;
    }
    if (codigo < PrimeiroCodigoTurnoTabela) return PosicaoLancamentosCaixa(codigo) >= 0;
    ConsultaCaixa q;
    if (!q.crie()) return false;
    for (const char* sql : {"SELECT FIRST 1 CODIGO_CAIXA FROM CAIXAS_LANCAMENTOS WHERE CODIGO_CAIXA=:CODIGO",
                            "SELECT FIRST 1 COD_CAIXA FROM CUPOM_MAIN WHERE COD_CAIXA=:CODIGO",
                            "Select first 1 COD_CAIXA from TROCA_VALORES_MAIN where COD_CAIXA = :CODIGO"}) {
        q.prepare(QString::fromLatin1(sql), {{"CODIGO", codigo}});
        if (!BD().FB_OpenQuery(*q)) {
            logueMostre(QString::fromUtf8("Erro SQL ao buscar informações de transações do caixa ") +
                            QString::number(codigo) + QStringLiteral(".\r"),
                        q.erro());
            return false;
        }
        if (!q->eof()) return true;
    }
    return false;
}

bool CaixaPossuiColetas(int32_t codigo) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT FIRST 1 COD_CAIXA FROM COLETA_SANGRIA_MAIN WHERE COD_CAIXA=:CODIGO"),
              {{"CODIGO", codigo}});
    return BD().FB_OpenQuery(*q) && !q->eof();
}

bool ApagueCaixaEmFechamento(int32_t codigo) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("DELETE FROM CAIXA_EM_FECHTO WHERE COD_CAIXA=:CODIGO"), {{"CODIGO", codigo}});
    return q.executeProtegido();
}

bool ConsulteCaixaEmFechamento(int32_t codigo, int32_t& abastecimento, Valor* dataHora, QString* maquina) {
    abastecimento = 0;
    if (dataHora) *dataHora = Valor();
    if (maquina) maquina->clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT * FROM CAIXA_EM_FECHTO WHERE COD_CAIXA=:CODIGO"), {{"CODIGO", codigo}});
    if (!BD().FB_OpenQuery(*q)) return false;
    if (q->eof()) return true;
    if (dataHora) *dataHora = q->campo("DATAHORA").valor();
    if (maquina) *maquina = q->campo("MAQUINA").texto().trimmed();
    abastecimento = q->campo("INDEXFIELD_ABAST").inteiro();
    return true;
}

int32_t LeiaCaixaEmFechamento(int32_t codigo, Valor* dataHora, QString* maquina) {
    int32_t abastecimento = 0;
    ConsulteCaixaEmFechamento(codigo, abastecimento, dataHora, maquina);
    return abastecimento;
}

int32_t AbastecimentoCaixaEmFechamento(int32_t codigo) { return LeiaCaixaEmFechamento(codigo); }

bool GraveCaixaEmFechamento(int32_t codigo, int32_t abastecimento) {
    ApagueCaixaEmFechamento(codigo);
    ConsultaCaixa q;
    bool gravado = q.crie();
    if (gravado) {
        q.prepare(QStringLiteral("INSERT INTO CAIXA_EM_FECHTO (COD_CAIXA, INDEXFIELD_ABAST, DATAHORA, MAQUINA) "
                                 "VALUES (:COD_CAIXA, :INDEXFIELD_ABAST, :DATAHORA, :MAQUINA) "),
                  {{"COD_CAIXA", codigo},
                   {"INDEXFIELD_ABAST", abastecimento},
                   {"DATAHORA", ReturnSegundosAgora()},
                   {"MAQUINA", frmMain().NomeMaquina.left(30)}});
        gravado = q.executeProtegido();
    }
    if (!gravado) {
        TfrmMyTimerDialog::MostreInformacao(
            QString::fromUtf8("Erro SQL ao gravar registro na tabela de início do fechamento do turno!"));
        return false;
    }
    return AbastecimentoCaixaEmFechamento(codigo) == abastecimento;
}

bool TurnoTemAfericao(int32_t codigo) {
    RegAfericao registro;
    return LeiaPorChave(ArquivoPDV(QStringLiteral("AFERICAO.DAT")), RegAfericao::Tamanho, codigo, registro.dados()) >= 0;
}

bool EncerrantesIniciaisTurno(int32_t codigo, QStringList& bicos, QStringList& encerrantes) {
    bicos.clear();
    encerrantes.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("select * from CAIXAS_ENCERRANTE where CAIXAS_TOTAL_ID=:CODIGO order by BICO_CODPEMU asc"),
              {{"CODIGO", codigo}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        bicos << QString::number(q->campo("BICO_CODPEMU").inteiro());
        encerrantes << ValorToTexto3Dec(q->campo("ENCERRANTE_INICIAL").valor());
    }
    return !bicos.isEmpty();
}
