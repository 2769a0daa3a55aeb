#include "pdvserver/spooler_dfe.h"

#include "common/calendario.h"
#include "data/posses_estacao.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/mensagens.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "server/estado_servidor.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/opcoes_spooler.h"
#include "dfe/sat/status_sat.h"
#include "dfe/spooler/processador_fila_dfe.h"

#include <QFileInfo>

#include <limits>

#include <utility>
#include <vector>

namespace {

using ColunasSQL = std::vector<std::pair<QString, ValorSQL>>;

QString agoraTextoSpooler() { return ReturnDataAtual() + ' ' + ReturnHoraAtual(); }

// "update or insert" of the spooler's row with the columns given, keyed by its name.
bool graveLinhaSpooler(const ColunasSQL& colunas, bool& alterou) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList nomes, parametros;
    for (const auto& [nome, valor] : colunas) {
        nomes << nome;
        parametros << ':' + nome;
    }
    q->definaSQL({QStringLiteral("update or insert into"), QStringLiteral("  DFE_SPOOLERS_ALIVE (") + nomes.join(", ") + ')',
                  QStringLiteral("values (") + parametros.join(", ") + ')', QStringLiteral("matching (NOME_SPOOLER)")});
    for (const auto& [nome, valor] : colunas) q->parametro(nome, valor);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return false;
    alterou = q->linhasAfetadas() > 0;
    return true;
}

QColor corStatusDFe(int status, int lista) {
    const QColor verde(Qt::darkGreen);
    if (status >= 900 && status <= 999) return Qt::red;
    if (status == 1000 || status == 1001 || (status >= 1004 && status <= 1010)) return verde;
    if (status == 1002) return QColor(128, 128, 0);
    if (status == 1003) return lista == 1 ? QColor(0, 128, 192) : verde;
    if (status == 91009 && lista == 0) return verde;
    return {};
}

int contagemListaDFe(const ListaDFe& lista) {
    return lista.isEmpty() || lista[0].celulas[0].isEmpty() ? 0 : int(lista.size());
}

}  // namespace

void SupervisaoSpooler::Crie() {
    EstadoServidor& e = estadoServidor();
    const Valor agora = ReturnSegundosMonotonicos();
    e.ProximaFilaOnLine = Valor();
    e.CiclosImediatosFilaOnLine = 10;
    e.SessaoSATEmTimeOut = false;
    ProximaFilaContingencia = agora + Valor::deInteiro(e.IntervaloFilaContingencia);
    ProximaConsultaStatusSAT = agora + Valor::deInteiro(5);
    ListagemAtiva = true;
    LegendaPlayFila = QStringLiteral(";");
}

void SupervisaoSpooler::avise() {
    if (Mudou) Mudou();
}

void SupervisaoSpooler::IniciePainelDFe() {
    if (!frmMain().ModoDFe()) return;
    LDFE_AtivoInativo = QStringLiteral("ATIVO");
    // The series this machine issues in, as the back office assigned them; a loader that finds no
    // record of this machine leaves its series at 0 (an NFC-e server is told so).
    const QString maquina = frmMain().NomeMaquina;
    CarregueSpoolerWC6169081(maquina);
    CarregueSpoolerWC6169070(maquina);
    estadoServidor().SerieNFCe = spoolerNFCe().Serie;
    // Only the SAT mode has a spooler assigned by its option file.
    SpoolerSATConfigurado = frmMain().ModoSAT() && CarregueSpoolerWC6169071(maquina);
    if (!SpoolerSATConfigurado) estadoServidor().FabricanteSAT = 99;
    TimerOnLine = TimerContingencia = true;
    avise();
}

void SupervisaoSpooler::DFe_Spooler_OnLineTimer() {
    EstadoServidor& e = estadoServidor();
    const Valor agora = ReturnSegundosMonotonicos();
    if (e.PainelModalAberto) return;
    if (!frmMain().ModoDFe()) {
        TimerOnLine = false;
        return;
    }
    TimerOnLine = false;
    CorFilaOnLine = Qt::yellow;
    AtivoAmarelo = !AtivoAmarelo;
    avise();
    if (SpoolerSATConfigurado) {
        QStringList sessoes;
        e.SessaoSATEmTimeOut = ListeSessoesSATTimeOut(sessoes);
        if (ProximaConsultaStatusSAT < agora && !e.SessaoSATEmTimeOut) {
            SAT_AtualizeStatusServidor(sat);
            // A device that stopped answering shows its network fields' default: asked again soon.
            const bool enderecoConhecido =
                !sat.IP.trimmed().isEmpty() && sat.IP != QString::fromUtf8(EstadoSAT::SemConexao);
            if (!sat.Serie.trimmed().isEmpty() && enderecoConhecido && !sat.EstadoOperacaoVazio) {
                ProximaConsultaStatusSAT = agora + Valor::deInteiro(300);
            } else {
                ProximaConsultaStatusSAT = agora + Valor::deInteiro(5);
                e.ProximaAtualizacaoSpoolerAlive = ReturnSegundosMonotonicos() - Valor::deInteiro(1);
            }
        }
    }
    if (e.CiclosImediatosFilaOnLine > 0) {
        --e.CiclosImediatosFilaOnLine;
        e.ProximaFilaOnLine = Valor();
    }
    if (e.OpcoesNFCeCarregadas) {
        QString falhas;
        REGS_LerValor(QStringLiteral("FECHE_CUPOM"), QStringLiteral("TENTATIVAS EMISSAO NFCE COM ERRO"),
                      frmMain().NomeMaquina, falhas);
        if (falhas.trimmed().toInt() >= e.LimiteFalhasEmissaoNFCe)
            AtualizeSpoolerAlive(QString::fromUtf8(JustificativaFalhasSefaz));
    }
    // A server replaced by another while it gave no life sign sends nothing more: the station's
    // server sends the queue.
    if (agora >= e.ProximaFilaOnLine && !posses().perdida(ChavePosseServidorPDV())) {
        processadorFilaDFe().DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        ListeFilaOnLine();
        ListeFilaContingencia();
        ListeFilaTimeOut();
        e.ProximaFilaOnLine = agora + Valor::deInteiro(e.IntervaloFilaOnLine);
        UltimaChecagemOnLine = agoraTextoSpooler();
    }
    TimerOnLine = true;
    CorFilaOnLine = Qt::white;
    avise();
}

void SupervisaoSpooler::DFe_Spooler_ContingenciaTimer() {
    EstadoServidor& e = estadoServidor();
    if (!frmMain().ModoDFe()) {
        TimerContingencia = false;
        return;
    }
    const Valor agora = ReturnSegundosMonotonicos();
    if (frmMain().ModoNFCe() && !(agora > ProximaFilaContingencia)) return;
    if (e.PainelModalAberto) return;
    ProximaFilaContingencia = agora + Valor::deInteiro(e.IntervaloFilaContingencia);
    CorFilaContingencia = Qt::yellow;
    TimerContingencia = false;
    avise();
    if (e.ConexaoInternetOK && !posses().perdida(ChavePosseServidorPDV())) {
        ProcessadorFilaDFe& fila = processadorFilaDFe();
        CorFilaContingencia = Qt::red;
        fila.DFe_Spooler_OrganizaFila(TipoFilaDFe::Contingencia);
        UltimaChecagemContingencia = agoraTextoSpooler();
        CorFilaTimeOut = Qt::red;
        fila.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
        UltimaChecagemTimeOut = agoraTextoSpooler();
        fila.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
        fila.DFe_Spooler_OrganizaFila(TipoFilaDFe::CancelamentoContingencia);
    } else {
        UltimaChecagemContingencia = QStringLiteral("PARADA (SEM INTERNET)");
    }
    TimerContingencia = true;
    CorFilaContingencia = CorFilaTimeOut = Qt::white;
    avise();
}

bool SupervisaoSpooler::AtualizeSpoolerAlive(const QString& justificativa) {
    const EstadoMain& m = frmMain();
    EstadoServidor& e = estadoServidor();
    if (!m.ModoDFe()) return true;
    const QString serie = sat.Serie.trimmed();
    REGS_GravarValor(QStringLiteral("LAYOUT_SAT"), QStringLiteral("ULTIMO"), {},
                     JunteCamposDelimitadosLista(DelimitadorCampos, {serie, QString(), sat.VersaoLayout.trimmed()}));

    // The row as it stands.
    int tipo = 1;
    QString motivo;
    QDateTime entrada;
    qint64 idadeNoServidor = -1;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        // The entry is stamped on the database server's clock, and aged there.
        q->definaSQL({QStringLiteral("select"),
                      QStringLiteral("  TP_EMIS, SERIE_NFCe, CONTINGENCIA_JUSTIFICATIVA, CONTINGENCIA_DATAHORA_ENTRADA,"),
                      QStringLiteral("  datediff(second from CONTINGENCIA_DATAHORA_ENTRADA to current_timestamp) as IDADE_ENTRADA"),
                      QStringLiteral("from"), QStringLiteral("  DFE_SPOOLERS_ALIVE"), QStringLiteral("where"),
                      QStringLiteral("  NOME_SPOOLER = :NOME_SPOOLER")});
        q->parametro(QStringLiteral("NOME_SPOOLER"), m.NomeMaquina);
        if (BD().FB_OpenQuery(*q) && !q->eof()) {
            if (const int lido = q->campo(QStringLiteral("TP_EMIS")).inteiro(); lido != 0) tipo = lido;
            motivo = q->campo(QStringLiteral("CONTINGENCIA_JUSTIFICATIVA")).texto();
            entrada = q->campo(QStringLiteral("CONTINGENCIA_DATAHORA_ENTRADA")).dataHora();
            if (entrada.isValid()) idadeNoServidor = q->campo(QStringLiteral("IDADE_ENTRADA")).inteiro64();
        }
        q->feche();
        t->confirme();
    }

    const QString semInternet = QString::fromLatin1(JustificativaSemInternet);
    const QDateTime agora = relogio().agora();
    bool expirou = false;
    if (!motivo.trimmed().isEmpty() && !motivo.contains(semInternet)) {
        const qint64 idade = idadeContingencia(entrada, idadeNoServidor) / 60 * 60;
        if (!ContingenciaManual) {
            expirou = idade >= qint64(e.MinutosMaximosContingencia) * 60;
        } else if (idade >= 3600) {
            expirou = true;
            ContingenciaManual = false;
        }
        if (expirou) e.ProximaChecagemInternet = ReturnSegundosMonotonicos();
    }
    const bool pedido = !justificativa.isEmpty();
    if (pedido) motivo = justificativa;

    bool resultado = false;
    const ColunasSQL linha{
        {QStringLiteral("NOME_SPOOLER"), m.NomeMaquina},
        {QStringLiteral("DATAHORA_PING"), agora},
        {QStringLiteral("TP_EMIS"), tipo},
        {QStringLiteral("SERIE_NFCE"), e.SerieNFCe},
        {QStringLiteral("STATUS_QDE_CONTINGENCIA"), contagemListaDFe(ListaContingencia)},
        {QStringLiteral("STATUS_QDE_TIMEOUT"), contagemListaDFe(ListaTimeOut)},
        {QStringLiteral("DFE_MODELO"), CodigoModeloDFe()},
        {QStringLiteral("SAT_NUMERO_SERIE"), serie},
        {QStringLiteral("SAT_STATUS_QDE_PENDENTE"), sat.QdeCFePendente},
        {QStringLiteral("SAT_MARCA"), e.FabricanteSAT},
        {QStringLiteral("SAT_STATUS_ESTADO_OPERACAO"), sat.EstadoOperacao},
        {QStringLiteral("SAT_STATUS_ESTADO_OPERACAO_MSG"), sat.EstadoOperacaoMsg.trimmed()},
        {QStringLiteral("SAT_VERSAO_LAYOUT"), sat.VersaoLayout.trimmed()},
    };
    if (!graveLinhaSpooler(linha, resultado)) return resultado;

    QString desde = entrada.isValid() ? entrada.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    if (tipo == 1 && (!e.ConexaoInternetOK || pedido)) {
        // The tills read the entry and put it in their documents: one clock for every till.
        const QDateTime entrou = BD().FB_MomentoServidor();
        if (!entrou.isValid()) {
            frmMain().SystemLog(QStringLiteral("(AtualizeSpoolerAlive) Relógio do servidor de banco de dados ilegível: "
                                               "a entrada em contingência fica para a próxima passagem."));
            return resultado;
        }
        tipo = 9;
        if (!pedido) motivo = semInternet;
        desde = entrou.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        bool alterou = false;
        if (!graveLinhaSpooler({{QStringLiteral("NOME_SPOOLER"), m.NomeMaquina},
                                {QStringLiteral("DATAHORA_PING"), agora},
                                {QStringLiteral("TP_EMIS"), 9},
                                {QStringLiteral("SERIE_NFCE"), e.SerieNFCe},
                                {QStringLiteral("CONTINGENCIA_JUSTIFICATIVA"), motivo},
                                {QStringLiteral("CONTINGENCIA_DATAHORA_ENTRADA"), entrou}},
                               alterou))
            return resultado;
        entradaNotada_ = {entrou, relogio().milissegundos()};
    }
    if (tipo == 9 && e.ConexaoInternetOK && (expirou || motivo == semInternet)) {
        tipo = 1;
        bool alterou = false;
        if (!graveLinhaSpooler({{QStringLiteral("NOME_SPOOLER"), m.NomeMaquina},
                                {QStringLiteral("DATAHORA_PING"), agora},
                                {QStringLiteral("TP_EMIS"), 1},
                                {QStringLiteral("CONTINGENCIA_JUSTIFICATIVA"), ValorSQL()},
                                {QStringLiteral("CONTINGENCIA_DATAHORA_ENTRADA"), ValorSQL()}},
                               alterou))
            return resultado;
    }

    AvisoContingenciaVisivel = tipo == 9 && !m.ModoSAT();
    if (tipo == 9) {
        AvisoContingenciaTitulo = QStringLiteral("OPERANDO EM CONTINGÊNCIA DESDE ") + desde;
        AvisoContingenciaDica = desde;
        AvisoContingenciaMotivo = motivo;
    }
    avise();
    return resultado;
}

qint64 SupervisaoSpooler::idadeContingencia(const QDateTime& entrada, qint64 idadeNoServidor) const {
    if (!entrada.isValid()) return 0;
    if (const qint64 decorridos = entradaNotada_.segundosDesde(entrada); decorridos >= 0) return decorridos;
    // Another run's entry ahead of the server's clock (set back since), or an age it could not
    // give: how long it lasted is unknown, and it is taken as over rather than kept for ever.
    if (idadeNoServidor < 0) return std::numeric_limits<qint64>::max() / 2;
    return idadeNoServidor;
}

void SupervisaoSpooler::RecupereTimeOutSAT() {
    EstadoMain& m = frmMain();
    m.GravarLogNomeado(QStringLiteral("SAT"), QString());
    m.GravarLogNomeado(QStringLiteral("SAT"), QStringLiteral("VERIFICANDO TIMEOUT!"));
    QStringList sessoes;
    if (!ListeSessoesSATTimeOut(sessoes)) return;
    m.GravarLogNomeado(QStringLiteral("SAT"), QStringLiteral("Foi identificada a existência de TIMEOUT na "
                                                             "comunicação com o SAT!") +
                                                  QStringLiteral("\r\n") + sessoes.join(QStringLiteral("\r\n")));
    if (processadorFilaDFe().SAT_RecupereUltimaSessao(sessoes)) {
        GraveSessaoSATTimeOut(0);
        AtualizeSpoolerAlive();
    }
}

void SupervisaoSpooler::ListeFilaOnLine() {
    if (!frmMain().ModoDFe() || (Minimizada && Minimizada()) || !ListagemAtiva) return;
    listeFila(0);
}

void SupervisaoSpooler::ListeFilaContingencia() {
    if (frmMain().ModoDFe()) listeFila(1);
}

void SupervisaoSpooler::ListeFilaTimeOut() {
    if (frmMain().ModoDFe()) listeFila(2);
}

void SupervisaoSpooler::listeFila(int qual) {
    ListaDFe& lista = qual == 0 ? ListaOnLine : qual == 1 ? ListaContingencia : ListaTimeOut;
    lista.clear();
    QStringList sql{qual == 0 ? QStringLiteral("select first 200 INDEXFIELD,") : QStringLiteral("select first 100 INDEXFIELD,")};
    const QStringList colunas{"CHAVE_ACESSO", "SERIE", "NUMERONF", "STATUS", "MODELO", "SOLICITACAO_ESTACAO",
                              "SOLICITACAO_DATAHORA", "SPOOLER_DATAHORA_INICIO", "SPOOLER_DATAHORA_FIM",
                              "MENSAGEM_ERRO", "PROTOCOLO_AUTORIZACAO"};
    for (const QString& c : colunas) sql << "  " + c + QStringLiteral(",");
    if (qual == 2) sql << QStringLiteral("  TIMEOUT_OWNER,");
    // Both ends are stamped on the database server's clock: the service time is counted there.
    sql << QStringLiteral("  datediff(second from SOLICITACAO_DATAHORA to SPOOLER_DATAHORA_FIM) as TEMPO_ATENDIMENTO");
    sql << QStringLiteral("from DFE_MAIN");
    if (qual == 0)
        sql << QStringLiteral("where (NOME_SPOOLER = :NOME_SPOOLER)") << QStringLiteral("  and (STATUS <> 901)")
            << QStringLiteral("order by INDEXFIELD desc");
    else if (qual == 1)
        sql << QStringLiteral("where (NOME_SPOOLER=:NOME_SPOOLER)") << QStringLiteral("   AND (TP_EMIS = :TP_EMIS)")
            << QStringLiteral("   AND (STATUS in (:STATUS_1, :STATUS_2))")
            << QStringLiteral("Order by STATUS Asc, INDEXFIELD Desc");
    else
        sql << QStringLiteral("where (NOME_SPOOLER = :NOME_SPOOLER) AND (STATUS=:STATUS) ORDER BY INDEXFIELD DESC");

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    q->parametro(QStringLiteral("NOME_SPOOLER"), frmMain().NomeMaquina);
    if (qual == 1) {
        q->parametro(QStringLiteral("TP_EMIS"), 9);
        q->parametro(QStringLiteral("STATUS_1"), 1001);
        q->parametro(QStringLiteral("STATUS_2"), 1003);
    } else if (qual == 2) {
        q->parametro(QStringLiteral("STATUS"), 901);
    }
    int64_t somaSegundos = 0;
    int cronometrados = 0;
    if (BD().FB_OpenQuery(*q)) {
        for (; !q->eof(); q->proximo()) {
            LinhaListaDFe l;
            const int modelo = q->campo(QStringLiteral("MODELO")).inteiro();
            const int serie = q->campo(QStringLiteral("SERIE")).inteiro();
            const int numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
            const int status = q->campo(QStringLiteral("STATUS")).inteiro();
            const Campo atendimento = q->campo(QStringLiteral("TEMPO_ATENDIMENTO"));
            QString tempo;
            if (!atendimento.nulo()) {
                const qint64 s = atendimento.inteiro64();
                tempo = QString::number(s) + QStringLiteral("(s)");
                if (cronometrados < 10) {
                    somaSegundos += s;
                    ++cronometrados;
                }
            }
            l.celulas[0] = q->campo(QStringLiteral("SOLICITACAO_ESTACAO")).texto();
            l.celulas[1] = NomeModeloDFe(modelo);
            l.celulas[2] = serie > 0 && modelo != 59 ? QString::number(serie) : QStringLiteral("--");
            l.celulas[3] = numero > 0 ? QString::number(numero) : QStringLiteral("--");
            l.celulas[4] = QString::number(status);
            l.dicaStatus = processadorFilaDFe().DescricaoStatus(status);
            l.corStatus = corStatusDFe(status, qual);
            l.celulas[5] = q->campo(QStringLiteral("SOLICITACAO_DATAHORA")).texto();
            l.celulas[6] = q->campo(QStringLiteral("SPOOLER_DATAHORA_INICIO")).texto();
            l.celulas[7] = q->campo(QStringLiteral("SPOOLER_DATAHORA_FIM")).texto();
            const QString chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto();
            const QString protocolo = q->campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto();
            if (qual == 2) {
                l.celulas[8] = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto().replace(DelimitadorCampos, ' ');
                l.celulas[9] = tempo;
                l.celulas[10] = chave;
                l.celulas[11] = protocolo;
            } else {
                l.celulas[8] = tempo;
                l.celulas[9] = chave;
                l.celulas[10] = protocolo;
            }
            l.celulas[12] = q->campo(QStringLiteral("INDEXFIELD")).texto();
            lista << l;
        }
    }
    q->feche();
    t->confirme();
    if (cronometrados > 0) {
        const Valor media = Valor::deBruto(somaSegundos * Valor::Escala / cronometrados);
        TempoMedioEmissaoDica = ValorToTextoMilhar(1, media).remove('.');
        TempoMedioEmissao = QStringLiteral("tempo médio emissão: ") + ValorToTextoMilhar(1, media) + QStringLiteral("s.");
    }
    avise();
}

void SupervisaoSpooler::PlayFilaClick() {
    if (LegendaPlayFila != QLatin1String("4")) {
        LegendaPlayFila = QStringLiteral("4");
        ListagemAtiva = false;
    } else {
        LegendaPlayFila = QStringLiteral(";");
        ListagemAtiva = true;
    }
    avise();
}

void SupervisaoSpooler::MostreXMLDocumento(int lista, int linha, int coluna) {
    if (!frmMain().ModoDFe()) return;
    const ListaDFe& l = lista == 0 ? ListaOnLine : lista == 1 ? ListaContingencia : ListaTimeOut;
    if (linha < 0 || linha >= l.size() || coluna < 0 || coluna > 4) return;
    const QString id = l[linha].celulas[12];
    const bool retorno = coluna == 4;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(retorno ? QStringLiteral("select XML_RETORNO, MENSAGEM_ERRO, INDEXFIELD, STATUS from DFE_MAIN "
                                          "where INDEXFIELD = :INDEXFIELD")
                         : QStringLiteral("select XML_PEDIDO, MENSAGEM_ERRO, INDEXFIELD from DFE_MAIN "
                                          "where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id.toInt());
    const bool achou = !id.isEmpty() && BD().FB_OpenQuery(*q) && !q->eof();
    if (!achou) {
        q->feche();
        t->confirme();
        MostreMensagem(QStringLiteral("Erro ao extrair XML de pedido do banco de dados ou XML inexistente!"));
        return;
    }
    const Campo xml = q->campo(retorno ? QStringLiteral("XML_RETORNO") : QStringLiteral("XML_PEDIDO"));
    XMLId = q->campo(QStringLiteral("INDEXFIELD")).texto();
    XMLTexto = xml.nulo() && retorno ? q->campo(QStringLiteral("MENSAGEM_ERRO")).texto() : Codec::deUtf8OuWin1252(xml.bytes());
    if (retorno && q->campo(QStringLiteral("STATUS")).inteiro() == 1003)
        XMLTexto += QStringLiteral("\n\nEsta nota foi enviada para a SEFAZ em modo contingência e foi rejeitada pelo o "
                                   "erro acima e não será mais processada pelo Server.\nEntre em contrato com o suporte "
                                   "da PEMU Sistemas para maiores informações");
    q->feche();
    t->confirme();
    XMLVisivel = true;
    avise();
    if (lista == 0) Sincronismo.ExporteDFeParaSync(id.toInt(), SincronismoDFe::NomeArquivoSync001(id.toInt()));
}

void SupervisaoSpooler::FecheXML() {
    XMLVisivel = false;
    avise();
}

void SupervisaoSpooler::btnStatusSATClick() {
    sat.pnSATVisivel = true;
    sat.btnStatusSATVisivel = false;
    avise();
}

void SupervisaoSpooler::btnStatusSATMouseLeave() {
    sat.CorBotaoStatusSAT = QColor(0x40, 0x80, 0x80);
    avise();
}

void SupervisaoSpooler::pnSATExit() {
    sat.pnSATVisivel = false;
    sat.btnStatusSATVisivel = true;
    avise();
}

void SupervisaoSpooler::pnSAT_btnHideClick() {
    sat.pnSATVisivel = false;
    avise();
}

void SupervisaoSpooler::Label16Click() {
    const Valor agora = ReturnSegundosMonotonicos();
    ProximaConsultaStatusSAT = agora;
    estadoServidor().ProximaAtualizacaoSpoolerAlive = agora;
}
