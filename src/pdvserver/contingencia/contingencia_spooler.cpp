#include "pdvserver/contingencia/contingencia_spooler.h"

#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "server/estado_servidor.h"
#include "pdvserver/spooler_dfe.h"

namespace {

const QString TituloContingenciaManual = QStringLiteral("MODO CONTINGÊNCIA");

}  // namespace

PainelContingenciaManual::PainelContingenciaManual(SupervisaoSpooler& spooler) : spooler_(spooler) {}

bool PainelContingenciaManual::btnEntradaManualContingenciaClick() {
    if (frmMain().UF.trimmed().toUpper() == QStringLiteral("SP") && !ExcecaoSP) {
        TfrmMyTimerDialog::MostreDialogo(TituloContingenciaManual,
                                         QStringLiteral("ATENÇÃO\r\rA ativação manual do modo contigência não é "
                                                        "permitida para o estado de São Paulo"),
                                         bdOk, mrOk, 1, 0, 0);
        return false;
    }
    TfrmMyTimerDialog::MostreDialogo(
        TituloContingenciaManual,
        QStringLiteral("ATENÇÃO!\r\rA emissão de NFe será realizada de forma online, caso tenha internet "
                       "disponível.\r\rA ativação do modo contingência para NFe depende da habilitação da contingência "
                       "pela SEFAZ do estado. Habilitando o modo contingência NFCe não ativa a contingência para NFe."),
        bdOk, mrOk, 3, 0, 0);
    Justificativa.clear();
    CodUsuario.clear();
    Senha.clear();
    NomeUsuario.clear();
    CodigoPemuResponsavel = 0;
    indiceResponsavel_ = 0;
    PainelVisivel = true;
    Foco = Campo::Justificativa;
    // The timers stand still while the panel is up.
    estadoServidor().PainelModalAberto = true;
    return true;
}

void PainelContingenciaManual::pnContingencia_CodUsuarioChange() {
    CodigoPemuResponsavel = 0;
    indiceResponsavel_ = 0;
    NomeUsuario.clear();
}

bool PainelContingenciaManual::pnContingencia_CodUsuarioExit() {
    const int codigo = CodUsuario.trimmed().toInt();
    if (codigo <= 0) return true;
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    const int32_t indice = cadastro != nullptr ? cadastro->indicePorCodigo(codigo) : 0;
    if (indice <= 0) return recuse(Campo::Codigo, QStringLiteral("Código inválido!"));
    DadosFuncionario f;
    if (!cadastro->porIndice(indice, f)) {
        Foco = Campo::Codigo;
        frmMain().MostrarStatus(QString());
        MostreMensagem(QStringLiteral("Funcionário NÃO encontrado!"));
        return false;
    }
    frmMain().MostrarStatus(QString());
    indiceResponsavel_ = indice;
    CodigoPemuResponsavel = f.CodigoPemu;
    NomeUsuario = f.Nome;
    CodUsuario = QStringLiteral("%1").arg(codigo, 3, 10, QChar('0'));
    return true;
}

bool PainelContingenciaManual::recuse(Campo campo, const QString& mensagem) {
    Foco = campo;
    MostreErro(mensagem);
    return false;
}

bool PainelContingenciaManual::pnContingencia_AtivarClick() {
    const QString justificativa = Justificativa.trimmed();
    if (justificativa.size() <= 14)
        return recuse(Campo::Justificativa, QStringLiteral("Informe uma justificativa com pelo menos 15 carateres"));
    if (CodigoPemuResponsavel == 0 || indiceResponsavel_ <= 0)
        return recuse(Campo::Codigo, QStringLiteral("Informe o funcionário responsável"));
    if (Senha.trimmed().isEmpty()) return recuse(Campo::Senha, QStringLiteral("Informe a senha"));
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    if (cadastro == nullptr || !cadastro->confiraSenha(indiceResponsavel_, Senha))
        return recuse(Campo::Senha, QStringLiteral("Senha inválida!"));
    const QString opcao = cadastro->descricaoOpcao(OpcaoAcessoContingenciaManual);
    QString flags;
    if (!cadastro->flagsAcesso(indiceResponsavel_, flags)) {
        LogAcesso::negadoSemPerfil(NomeUsuario, opcao);
        return recuse(Campo::Codigo, QStringLiteral("Configurações de acesso do \"perfil do usuário\" NÃO definidas no "
                                                    "software gerencial! Entre em contato com o RESPONSÁVEL solicitando "
                                                    "este procedimento!"));
    }
    if (OpcaoRecusadaNoPerfil(flags, OpcaoAcessoContingenciaManual)) {
        LogAcesso::negado(NomeUsuario, opcao);
        return recuse(Campo::Codigo, QStringLiteral("ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!\rPara habilitar, peça ao "
                                                    "RESPONSÁVEL liberação no seu \"perfil de usuário\" do sistema "
                                                    "gerencial."));
    }
    LogAcesso::autorizado(NomeUsuario, opcao);
    // Who switched and why stays in the logs, beside the justification the row carries.
    const QString registro = QStringLiteral("CONTINGÊNCIA ATIVADA MANUALMENTE. Responsável: %1 (%2) - %3. "
                                            "Justificativa: %4")
                                 .arg(CodUsuario, QString::number(CodigoPemuResponsavel), NomeUsuario, justificativa);
    frmMain().SystemLog(registro);
    if (estadoServidor().GraveLog) estadoServidor().GraveLog(registro);
    Senha.clear();
    LegendaBotao = QStringLiteral("Desativar modo de CONTINGÊNCIA");
    spooler_.AtualizeSpoolerAlive(justificativa);
    feche();
    spooler_.ContingenciaManual = true;
    return true;
}

void PainelContingenciaManual::pnContingencia_CancelarClick() { feche(); }

void PainelContingenciaManual::feche() {
    PainelVisivel = false;
    Senha.clear();
    estadoServidor().PainelModalAberto = false;
}

void PainelContingenciaManual::pnOperandoEmContingencia_btnCloseClick() {
    const EstadoMain& m = frmMain();
    EstadoServidor& e = estadoServidor();
    if (!m.ModoDFe()) return;
    if (!e.ConexaoInternetOK) {
        MostreInformacao(QStringLiteral("O modo CONTINGÊNCIA foi acionado automaticamente devido a falta de conexão com a "
                                        "internet! Clique em \"OK\" para realizar novo teste de disponibilidade. Se a "
                                        "internet estiver disponível, o sistema será automaticamente retirado do modo "
                                        "CONTINGÊNCIA para trabalhar no modo ON-LINE."));
        e.ProximaChecagemInternet = ReturnSegundosMonotonicos();
        return;
    }
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Deseja realmente alterar o status do sistema de CONTINGÊNCIA para ON-LINE?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) == mrYes) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL({QStringLiteral("update or insert into DFE_SPOOLERS_ALIVE (NOME_SPOOLER, DATAHORA_PING, TP_EMIS, "
                                     "SERIE_NFCE, CONTINGENCIA_JUSTIFICATIVA, CONTINGENCIA_DATAHORA_ENTRADA)"),
                      QStringLiteral("values (:NOME_SPOOLER, :DATAHORA_PING, 1, :SERIE_NFCE, null, null)"),
                      QStringLiteral("matching (NOME_SPOOLER)")});
        q->parametro(QStringLiteral("NOME_SPOOLER"), m.NomeMaquina);
        q->parametro(QStringLiteral("DATAHORA_PING"), relogio().agora());
        q->parametro(QStringLiteral("SERIE_NFCE"), e.SerieNFCe);
        if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) {
            spooler_.AvisoContingenciaVisivel = false;
            spooler_.ContingenciaManual = false;
            if (spooler_.Mudou) spooler_.Mudou();
        }
    }
    LegendaBotao = QStringLiteral("Ativar modo de CONTINGÊNCIA");
}
