#include "fiscal/comandos/programacao_comandos.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/impfiscal.h"

#include <QDir>
#include <QFileInfo>

namespace comandosecf {

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

void comunicando(const QString& texto) { frmMain().MostrarStatus(texto); }

bool confirme(const QString& titulo, const QString& pergunta) {
    return MostreDialogoMensagem(titulo, pergunta, mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}

const QString ObserveHorarioVerao = QStringLiteral(
    "NÃO houve mudança no horário da impressora! Para entrada/saída do horário de verão, observe:\r\r1. O comando deve ser "
    "executado IMEDIATAMENTE após a emissão da redução Z (nenhum cupom fiscal ou relatório pode ter sido emitido).\r2. "
    "Para SAÍDA do horário de verão, execute o comando APÓS as 01:01hs.");

// The printer's clock in seconds of the day; -1 when it could not be read.
int segundosRelogioECF() {
    QString hora;
    if (ImpFiscal_LeVariavel(porta(), QStringLiteral("HORA"), hora) != 0) return -1;
    const QStringList p = hora.trimmed().left(5).split(':');
    if (p.size() != 2) return -1;
    bool okH = false, okM = false;
    const int h = p[0].toInt(&okH), m = p[1].toInt(&okM);
    return okH && okM ? h * 3600 + m * 60 : -1;
}

}  // namespace comandosecf

using namespace comandosecf;

// --- Tax rates ----------------------------------------------------------------------------------

GravacaoAliquotas::GravacaoAliquotas() {
    // Opened from the main menu before any sale, the printer's tables were not read yet: read
    // them so the form lists the rates the printer holds.
    const EstadoMain& e = frmMain();
    if (e.PortaECF > 0 && e.AliquotasECF.isEmpty()) {
        QString retorno;
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        ImpFiscal_LeAliquotas(porta(), retorno);
        comunicando({});
    }
    MostreAliquotas();
}

void GravacaoAliquotas::MostreAliquotas() {
    const EstadoMain& e = frmMain();
    linhas_.clear();
    for (int i = 0; i < e.AliquotasECF.size(); ++i) {
        const QString& codigo = e.AliquotasECF[i];
        linhas_ << Linha{e.IndicesAliquotasECF.value(i), codigo.startsWith('S') ? QStringLiteral("ISS") : QStringLiteral("ICMS"),
                         ValorToTextoMilhar(2, TextoToValor(codigo.mid(1)))};
    }
}

void GravacaoAliquotas::SaiaValor() {
    Valor v = TextoToValor(valor);
    if (v > Valor::deInteiro(99)) v = Valor::deInteiro(99);
    valor = ValorToTexto(v);
}

bool GravacaoAliquotas::Grave() {
    if (tipo != 0 && tipo != 1) {
        MostreErro(QStringLiteral("Tipo de alíquota tributária inválido!"));
        foco_ = CampoTipo;
        return false;
    }
    const Valor v = TextoToValor(valor);
    if (v.bruto() <= 0 || v > Valor::deInteiro(99)) {
        MostreErro(QStringLiteral("Valor inválido para a alíquota tributária!"));
        foco_ = CampoValor;
        return false;
    }
    SaiaValor();
    const QString nomeTipo = tipo == 1 ? QStringLiteral("ISS") : QStringLiteral("ICMS");
    EmitaBipe();
    if (!confirme(QStringLiteral("ATENÇÃO"), "Deseja realmente cadastrar a alíquota de " + valor + "% de " + nomeTipo + "?"))
        return false;
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = ImpFiscal_ProgramaAliquota(porta(), valor, tipo == 1, retorno);
    comunicando({});
    QString erro;
    switch (r) {
    case 0:
        ImpFiscal_LeAliquotas(porta(), retorno);
        MostreAliquotas();
        MostreInformacao(QStringLiteral(
            "Comando enviado com sucesso! Verifique através da leitura X se a nova alíquota foi cadastrada."));
        return true;
    case 1: erro = QStringLiteral("Alíquota tributária já cadastrada."); break;
    case 2: erro = QStringLiteral("Alíquota tributária inválida."); break;
    case 3: erro = QStringLiteral("Erro ao ler alíquotas programadas."); break;
    case 10: erro = QStringLiteral("Erro ao abrir porta de comunicação."); break;
    case 11: erro = QStringLiteral("Erro de comunicação física."); break;
    case 12: erro = QStringLiteral("Parâmetro inválido."); break;
    case 13: erro = QStringLiteral("Versão antiga do FirmWare."); break;
    case 15: erro = QStringLiteral("Erro ao fechar porta COM."); break;
    default: erro = QStringLiteral("Comando NÃO executado!"); break;
    }
    MostreErro(erro);
    return false;
}

// --- Daylight-saving time -----------------------------------------------------------------------

void ProgrameHorarioVeraoECF() {
    EstadoMain& m = frmMain();
    if (m.ModoSimplesConsulta(true)) return;
    m.ProcessandoAbrirSemBarra(QStringLiteral("Enviando comando para a impressora fiscal, aguarde..."));
    const int antes = segundosRelogioECF();
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = ImpFiscal_ProgramaHorarioVerao(porta(), retorno);
    comunicando({});
    if (r != 0) {
        m.ProcessandoFechar();
        ImpFiscal_MostraErro(r);
        MostreMensagem(ObserveHorarioVerao);
        return;
    }
    if (!ECF_TrateRetorno(retorno, nullptr)) {
        m.ProcessandoFechar();
        MostreMensagem(ObserveHorarioVerao);
        return;
    }
    const int depois = segundosRelogioECF();
    m.ProcessandoFechar();
    if (antes >= 0 && depois >= 0 && depois > antes + 180)
        MostreInformacao(QStringLiteral("Comando de ENTRADA no horário de verão executado com sucesso!"));
    else if (antes >= 0 && depois >= 0 && depois < antes)
        MostreInformacao(QStringLiteral("Comando de SAÍDA do horário de verão executado com sucesso!"));
    else
        MostreMensagem(QString(ObserveHorarioVerao).replace(QStringLiteral("observe:"), QStringLiteral("verifique:")));
}

// --- Management-report legends ------------------------------------------------------------------

void LegendasRelatorios::Leia() {
    QStringList tabela;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = DriverEpsonTMT81FBII().LeiaTabelaRelatoriosGerenciais(porta(), tabela);
    comunicando({});
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return;
    }
    if (tabela.isEmpty()) return;
    linhas_.clear();
    const QChar s(0xFE);
    for (const QString& l : tabela) {
        const QStringList campos = l.split(s, Qt::SkipEmptyParts);
        linhas_ << Linha{campos.value(0), campos.value(1).toUpper()};
    }
}

bool LegendasRelatorios::Grave(QString& legenda) {
    legenda = legenda.trimmed();
    if (legenda.size() < 3) {
        MostreMensagem(QStringLiteral("Legenda Inválida! Informe uma legenda com pelo menos 3 caracteres."));
        return false;
    }
    if (!confirme(QStringLiteral("ATENÇÃO"), QStringLiteral("Este comando irá gravar uma nova legenda para relatório "
                                                             "gerencial no ECF!\rConfirma a gravação da legenda?")))
        return false;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const uint16_t r = DriverEpsonTMT81FBII().GraveLegendaRelatorioGerencial(porta(), legenda);
    comunicando({});
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    Leia();
    return true;
}

// --- Espelho MFD --------------------------------------------------------------------------------

QString PaginaEspelhoMFD::AjusteCOO(const QString& texto) {
    QString d;
    for (const QChar c : texto)
        if (c.isDigit()) d += c;
    return d.isEmpty() ? d : d.rightJustified(4, '0');
}

bool PaginaEspelhoMFD::PorDatas(const QString& inicial, const QString& final_) {
    if (!ValideData(inicial) || !ValideData(final_)) return false;
    if (DataToDiaSerial(inicial) > DataToDiaSerial(final_)) {
        MostreMensagem(QStringLiteral("Período solicitado inválido! Data inicial não pode ser posterior a final!"));
        return false;
    }
    return gere(inicial, final_, 1);
}

bool PaginaEspelhoMFD::PorCOO(const QString& inicial, const QString& final_) {
    const int de = TextoToInteiro(AjusteCOO(inicial)), ate = TextoToInteiro(AjusteCOO(final_));
    if (de <= 0) {
        MostreMensagem(QStringLiteral("Valor do COO inicial deve ser maior que 0!"));
        return false;
    }
    if (ate <= 0) {
        MostreMensagem(QStringLiteral("Valor do COO final deve ser maior que 0!"));
        return false;
    }
    if (de > ate) {
        MostreMensagem(QStringLiteral("Valor do COO inicial não pode ser maior que o COO final!"));
        return false;
    }
    return gere(AjusteCOO(inicial), AjusteCOO(final_), 2);
}

bool PaginaEspelhoMFD::gere(const QString& inicial, const QString& final_, uint16_t tipo) {
    EstadoMain& m = frmMain();
    if (m.PortaECF == 0) return false;
    if (!confirme(QStringLiteral("Espelho MFD"), QStringLiteral("Deseja gerar arquivo eletrônico da Memória Fita Detalhe?")))
        return false;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    m.ProcessandoAbrirSemBarra(
        QStringLiteral("Comunicando com a impressora... ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO DEVE SER INTERROMPIDO."));
    QString retorno;
    resultado_ = ImpFiscal_EspelhoMFD(porta(), inicial, final_, tipo, retorno);
    m.ProcessandoFechar();
    comunicando({});
    if (resultado_ != 0) {
        ImpFiscal_MostraErro(resultado_);
        return false;
    }
    return ECF_TrateRetorno(retorno, nullptr);
}

// --- CAT 52 -------------------------------------------------------------------------------------

bool PaginaCAT52Disponivel() {
    const EstadoMain& m = frmMain();
    return m.UF.trimmed().toUpper() == QLatin1String("SP") && (m.ModeloECF == 27 || m.ModeloECF == 28);
}

QString PaginaCAT52::LeiaPastaCAT52() {
    const QString pasta = LeiaLinhaArquivo(caminho(frmMain().PastaDados, "NFP_CAT52.SET"), 1);
    return pasta.trimmed().isEmpty() ? QStringLiteral("C:\\") : pasta;
}

void PaginaCAT52::GravePastaCAT52(const QString& pasta) {
    GraveArquivoTexto(caminho(frmMain().PastaDados, "NFP_CAT52.SET"), pasta);
}

bool PaginaCAT52::Execute(const QString& inicial, const QString& final_, const QString& pasta) {
    if (!PaginaCAT52Disponivel()) return false;
    if (!ValideData(inicial) || !ValideData(final_)) return false;
    if (DataToDiaSerial(inicial) > DataToDiaSerial(final_)) {
        MostreMensagem(QStringLiteral("Período solicitado inválido! Data inicial não pode ser posterior a final!"));
        return false;
    }
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta.trimmed()).isDir()) {
        MostreMensagem(QStringLiteral("Caminho indicado para a gravação do(s) arquivo(s) magnético(s) inválido!"));
        return false;
    }
    if (frmMain().PortaECF == 0) return false;
    if (!confirme(QStringLiteral("Arquivo magnético CAT/52 (Nota Fiscal Paulista)"),
                  QStringLiteral("Deseja gerar o arquivo magnético CAT/52 (Nota Fiscal Paulista)?\rEste processo poderá "
                                 "levar vários minutos para ser concluído.")))
        return false;
    GravePastaCAT52(pasta.trimmed());
    QString destino = pasta.trimmed();
    if (!destino.endsWith('/') && !destino.endsWith('\\')) destino += '/';
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    resultado_ = ImpFiscal_GereArquivoCAT52(porta(), inicial, final_, 1, destino);
    comunicando({});
    if (resultado_ != 0) {
        ImpFiscal_MostraErro(resultado_);
        return false;
    }
    return true;
}
