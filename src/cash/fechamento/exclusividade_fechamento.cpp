#include "cash/fechamento/exclusividade_fechamento.h"

#include "cash/bd_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "data/regs_flags.h"

#include <QFile>

namespace {

const QString NomeTravaFechamento = QStringLiteral("FECHAMENTO_CAIXA");
const QString ChaveMultiplosCaixas = QStringLiteral("FECHAMENTO DE MULTIPLOS CAIXAS");
bool g_arquivoFechamentoTomado = false;

QString arquivoInfoFechamento() { return caminho(frmMain().PastaDados, QStringLiteral("FECHAMENTO_CAIXA.NFO")); }

void mostreExclusividade(const QString& titulo, const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 5, 0, mrOk);
}

QString mensagemTurnoEmAndamento(const QString& dono, int64_t expiracao) {
    return QString::fromUtf8("ATENÇÃO\r\rO encerramento deste turno está sendo executado neste momento pelo PDV \"") +
           dono +
           QString::fromUtf8("\" e NÃO poderá ser executado neste PDV. \r\rPor favor, aguarde o término do "
                             "fechamento. Caso NENHUM PDV esteja realizando este processo, aguarde até \"") +
           SegundosToDataHora(Valor::deInteiro(expiracao)) +
           QString::fromUtf8("\" para nova tentativa OU acesse novamente o encerramento a partir do PDV \"") + dono +
           QStringLiteral("\".");
}

QString mensagemErroFlag(const QString& lido) {
    return QString::fromUtf8("ATENÇÃO\r\rErro no banco de dados ao setar exclusividade para o processo de "
                             "encerramento de turno ser executado por este PDV (") +
           lido +
           QString::fromUtf8("). Reinicialize o computador e tente novamente.\r\rSe o problema persistir, entre "
                             "em contato com o suporte técnico.");
}

// Old marks go first: a mark lives at most ten minutes by the server's clock.
bool apagueMarcasVencidas(ConsultaCaixa& q) {
    const Valor agora = BD().FB_DataHoraServidor(*q);
    q.prepare(QStringLiteral("DELETE FROM FECHCX_VDACOMPL WHERE (DATAHORA_PENDENCIA+%1<:AGORA)")
                  .arg(SegundosPendenciaVendaComplementar),
              {{"AGORA", agora}});
    return q.executeProtegido();
}

}  // namespace

QString ChaveExclusividadeFechamento(int32_t turno) {
    return QStringLiteral("FECHAMENTO_CAIXA=") + QString::number(turno);
}

bool ObtenhaExclusividadeFechamento(int32_t turno) {
    const QString chave = ChaveExclusividadeFechamento(turno);
    const QString maquina = frmMain().NomeMaquina;
    int64_t expiracao = 0;
    QString dono;
    FLAGS_Ler(chave, expiracao, dono);
    if (!dono.isEmpty() && dono != maquina) {
        mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO EM ANDAMENTO"), mensagemTurnoEmAndamento(dono, expiracao));
        return false;
    }
    if (FLAGS_Adquirir(chave, maquina, MinutosExclusividadeFechamento)) return true;
    // Another station may have taken it between the read and the take: name it.
    FLAGS_Ler(chave, expiracao, dono);
    if (!dono.isEmpty() && dono != maquina)
        mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO EM ANDAMENTO"), mensagemTurnoEmAndamento(dono, expiracao));
    else
        mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO"), mensagemErroFlag(dono));
    return false;
}

bool CaixaLivreDeFechamento(int32_t turno) {
    int64_t expiracao = 0;
    QString dono;
    FLAGS_Ler(ChaveExclusividadeFechamento(turno), expiracao, dono);
    if (dono.isEmpty() || dono == frmMain().NomeMaquina) return true;
    mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO EM ANDAMENTO"), mensagemTurnoEmAndamento(dono, expiracao));
    return false;
}

int32_t TurnoEmFechamento() {
    // The flags live in the server database: without it no station's closing can be seen.
    if (!frmMain().BDServerConectado) return 0;
    const QString maquina = frmMain().NomeMaquina;
    // The shift the last closing's lock text names, first: its flag says whether it still runs.
    QStringList info;
    if (CarregueArquivoTexto(arquivoInfoFechamento(), info)) {
        const int32_t turno = info.value(3).trimmed().toInt();
        int64_t expiracao = 0;
        QString dono;
        if (turno > 0) FLAGS_Ler(ChaveExclusividadeFechamento(turno), expiracao, dono);
        if (!dono.isEmpty() && dono != maquina) return turno;
    }
    // A closing whose gate another station's later attempt overwrote in the text.
    QString chave, dono;
    if (FLAGS_ExisteComPrefixo(QStringLiteral("FECHAMENTO_CAIXA="), &chave, &dono) != FlagsPrefixo::Existe ||
        dono == maquina)
        return 0;
    return chave.section(QLatin1Char('='), 1).toInt();
}

bool TurnoFechadoPorOutraEstacao(int32_t turno, Transacao* transacao) {
    if (turno <= 0 || !frmMain().BDServerConectado) return false;
    QString dono;
    return FLAGS_LerVigente(ChaveExclusividadeFechamento(turno), dono, transacao) && !dono.isEmpty() &&
           dono != frmMain().NomeMaquina;
}

bool LibereExclusividadeFechamento(int32_t turno) {
    return FLAGS_Liberar(ChaveExclusividadeFechamento(turno), frmMain().NomeMaquina);
}

bool ConfirmeExclusividadeFechamento(int32_t turno, bool renovar) {
    const QString chave = ChaveExclusividadeFechamento(turno);
    const QString maquina = frmMain().NomeMaquina;
    int64_t expiracao = 0;
    QString dono;
    if (!FLAGS_Adquirir(chave, maquina, MinutosExclusividadeFechamento) ||
        (renovar && !FLAGS_Renovar(chave, maquina, MinutosExclusividadeFechamento))) {
        FLAGS_Ler(chave, expiracao, dono);
        if (!dono.isEmpty() && dono != maquina)
            mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO EM ANDAMENTO"),
                                mensagemTurnoEmAndamento(dono, expiracao));
        else
            mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO"), mensagemErroFlag(dono));
        return false;
    }
    // Held again after a gap: the station that held it meanwhile may have closed the shift.
    RegCaixaTotal registro;
    if (!LeiaCaixaTotal(turno, registro)) {
        mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO"),
                            QString::fromUtf8("ATENÇÃO\r\rNão foi possível ler as informações do turno no banco de "
                                              "dados. Verifique a conexão e tente novamente."));
        return false;
    }
    if (!registro.leia<"DATA_FECHAMENTO">().isEmpty()) {
        mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO"),
                            QString::fromUtf8("ATENÇÃO\r\rEste turno já foi encerrado por outro PDV. Fechamento do "
                                              "caixa cancelado!"));
        return false;
    }
    return true;
}

bool ObtenhaExclusividadeMultiplosCaixas() {
    const EstadoMain& e = frmMain();
    if (!e.ModoMultiplosCaixas) return true;
    int64_t expiracao = 0;
    QString dono;
    FLAGS_Ler(ChaveMultiplosCaixas, expiracao, dono);
    if (!dono.isEmpty() && dono != e.NomeMaquina) {
        mostreExclusividade(
            QStringLiteral("ENCERRAMENTO DE TURNO EM ANDAMENTO"),
            QString::fromUtf8("ATENÇÃO\r\rO encerramento de turno está sendo executado neste momento pelo PDV \"") +
                dono +
                QString::fromUtf8("\" e NÃO poderá ser executado neste PDV. \r\rPor favor, aguarde o término do "
                                  "fechamento. Caso o PDV \"") +
                dono +
                QString::fromUtf8("\" NÃO esteja realizando este processo, REINICIALIZE-O para que o acesso ao "
                                  "recurso seja liberado."));
        return false;
    }
    if (FLAGS_Adquirir(ChaveMultiplosCaixas, e.NomeMaquina, MinutosExclusividadeFechamento)) return true;
    mostreExclusividade(QStringLiteral("ENCERRAMENTO DE TURNO"), mensagemErroFlag(dono));
    return false;
}

bool LibereExclusividadeMultiplosCaixas() {
    const EstadoMain& e = frmMain();
    if (!e.ModoMultiplosCaixas) return true;
    int64_t expiracao = 0;
    QString dono;
    FLAGS_Ler(ChaveMultiplosCaixas, expiracao, dono);
    if (!dono.isEmpty() && dono != e.NomeMaquina) return false;
    return FLAGS_Liberar(ChaveMultiplosCaixas, e.NomeMaquina);
}

bool BloqueieArquivoFechamento(int32_t turno) {
    EstadoMain& e = frmMain();
    const QString controle = ArquivoControle(NomeTravaFechamento);
    // Without the control file in the data folder this lock holds nothing.
    if (!g_arquivoFechamentoTomado && QFile::exists(controle)) {
        if (e.TravarArquivoControle(NomeTravaFechamento)) {
            g_arquivoFechamentoTomado = true;
        } else {
            QStringList info;
            CarregueArquivoTexto(arquivoInfoFechamento(), info);
            if (info.value(0) != e.NomeMaquina) {
                QString texto = QString::fromUtf8(
                    "ATENÇÃO\r\rO PDV de nome \"@NOME_MAQUINA\" está realizando o processo de fechamento do caixa "
                    "(código @CAIXA) desde \"@DATA as @HORA\" (horário local do PDV). Aguarde que o processo seja "
                    "finalizado para prosseguir com o fechamento. \r\rIMPORTANTE: Se esta mensagem estiver sendo "
                    "exibida e o processo já tiver sido finalizado no PDV \"@NOME_MAQUINA\", recomendamos a "
                    "reinicialização das máquinas para que o sistema operacional libere a permissão de acesso à "
                    "funcionalidade.");
                texto.replace(QStringLiteral("@NOME_MAQUINA"), info.value(0));
                texto.replace(QStringLiteral("@DATA"), info.value(1));
                texto.replace(QStringLiteral("@HORA"), info.value(2));
                texto.replace(QStringLiteral("@CAIXA"), info.value(3));
                MostreInformacao(texto);
                return false;
            }
        }
    }
    const QString info = e.NomeMaquina + QStringLiteral("\r\n") + ReturnDataAtual() + QStringLiteral("\r\n") +
                         ReturnHoraAtual() + QStringLiteral("\r\n") + QString::number(turno) + QStringLiteral("\r\n");
    SubstituaArquivo(arquivoInfoFechamento(), Codec::paraWin1252(info));
    return true;
}

void LibereArquivoFechamento() {
    if (!g_arquivoFechamentoTomado) return;
    g_arquivoFechamentoTomado = false;
    frmMain().LiberarArquivoControle(NomeTravaFechamento);
}

bool ArquivoFechamentoBloqueado() { return g_arquivoFechamentoTomado; }

bool RegistrePendenciasVendaComplementar(int32_t turno, const QStringList& linhas) {
    if (linhas.isEmpty()) return true;
    ConsultaCaixa q;
    if (!q.crie()) return false;
    const Valor agora = BD().FB_DataHoraServidor(*q);
    const QString maquina = frmMain().NomeMaquina;
    q.prepare(QStringLiteral("DELETE FROM FECHCX_VDACOMPL WHERE COD_CAIXA=:CAIXA AND MACHINE_NAME=:MAQUINA"),
              {{"CAIXA", turno}, {"MAQUINA", maquina}});
    if (!q.executeProtegido()) return false;
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(QChar(0xFE), Qt::SkipEmptyParts);
        if (campos.size() < 3) continue;
        q.prepare(QStringLiteral("INSERT INTO FECHCX_VDACOMPL (COD_CAIXA, DATAHORA_PENDENCIA, MACHINE_NAME, "
                                 "TIPO_PRODUTO, CODIGO_PRODUTO, QDE, ENCERRANTE_FINAL) VALUES (:COD_CAIXA, "
                                 ":DATAHORA_PENDENCIA, :MACHINE_NAME, :TIPO_PRODUTO, :CODIGO_PRODUTO, :QDE, "
                                 ":ENCERRANTE_FINAL) "),
                  {{"COD_CAIXA", turno},
                   {"DATAHORA_PENDENCIA", agora},
                   {"MACHINE_NAME", maquina},
                   {"TIPO_PRODUTO", 0},
                   {"CODIGO_PRODUTO", TextoToInteiro(campos[0])},
                   {"QDE", TextoToValor3Dec(campos[1])},
                   {"ENCERRANTE_FINAL", TextoToValor3Dec(campos[2])}});
        if (!q.executeProtegido()) return false;
    }
    return true;
}

bool PendenciaVendaNestaMaquina(int32_t turno) {
    if (!frmMain().ModoDFe()) return false;
    ConsultaCaixa q;
    if (!q.crie() || !apagueMarcasVencidas(q)) return false;
    q.prepare(QStringLiteral("SELECT * FROM FECHCX_VDACOMPL WHERE COD_CAIXA=:CAIXA AND MACHINE_NAME=:MAQUINA"),
              {{"CAIXA", turno}, {"MAQUINA", frmMain().NomeMaquina}});
    return BD().FB_OpenQuery(*q) && !q->eof();
}

bool TomePendenciasVendaComplementar(int32_t turno, QList<PendenciaVendaComplementar>& pendencias) {
    ConsultaCaixa q;
    if (!q.crie() || !apagueMarcasVencidas(q)) return false;
    const QString maquina = frmMain().NomeMaquina;
    q.prepare(QStringLiteral("SELECT * FROM FECHCX_VDACOMPL WHERE COD_CAIXA=:CAIXA AND MACHINE_NAME=:MAQUINA"),
              {{"CAIXA", turno}, {"MAQUINA", maquina}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        pendencias << PendenciaVendaComplementar{q->campo("TIPO_PRODUTO").inteiro(), q->campo("CODIGO_PRODUTO").inteiro(),
                                                 q->campo("QDE").valor(), q->campo("ENCERRANTE_FINAL").valor()};
    if (pendencias.isEmpty()) return false;
    q.prepare(QStringLiteral("DELETE FROM FECHCX_VDACOMPL WHERE MACHINE_NAME=:MAQUINA"), {{"MAQUINA", maquina}});
    return q.executeProtegido();
}

bool VerifiqueFechamentoOutroPDV(int32_t turno, bool avisar) {
    if (!frmMain().ModoDFe()) return false;
    ConsultaCaixa q;
    if (!q.crie() || !apagueMarcasVencidas(q)) return false;
    q.prepare(QStringLiteral("SELECT * FROM FECHCX_VDACOMPL WHERE COD_CAIXA=:CAIXA AND MACHINE_NAME<>:MAQUINA"),
              {{"CAIXA", turno}, {"MAQUINA", frmMain().NomeMaquina}});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    if (avisar)
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("Fechamento do turno em andamento"),
            QString::fromUtf8("ATENÇÃO\r\rO processo de fechamento deste turno foi iniciado pelo PDV \"") +
                q->campo("MACHINE_NAME").texto() + QStringLiteral("\" em \"") +
                SegundosToDataHora(q->campo("DATAHORA_PENDENCIA").valor()) +
                QString::fromUtf8("\". Vendas neste TURNO NÃO serão permitidas até que este processo seja "
                                  "finalizado!"),
            bdOk, mrOk, 10, 0, mrOk);
    return true;
}
