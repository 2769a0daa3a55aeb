#include "dfe/spooler/certificado_spooler.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/regs_flags.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"

#include <QDate>

namespace {

const QString SecaoCertificado = QStringLiteral("SQLSERVER");
const QString ChaveCertificado = QStringLiteral("Data vencimento certificado digital");

qint64 g_ultimoDiaChecado = -1;

}  // namespace

bool VerifiqueCertificadoServidor() {
    const EstadoMain& m = frmMain();
    if (!m.ModoNFCe()) return true;
    const QDate hoje = relogio().agora().date();
    if (hoje.toJulianDay() == g_ultimoDiaChecado) return true;
    const ConfiguracaoDFe& c = configDFe();
    const QString vencimento = DFe_RetorneVencimentoCertificado(c.NFCeNomeCertificado, c.NFCeNumeroSerieCertificado);
    REGS_GravarValor(SecaoCertificado, ChaveCertificado, m.NomeMaquina, vencimento);
    g_ultimoDiaChecado = hoje.toJulianDay();
    const QDate data = QDate::fromString(vencimento, QStringLiteral("dd/MM/yyyy"));
    return data.isValid() && hoje < data;
}

bool VerifiqueValidadeDoCertificadoDigital(const QString& servidor, bool dialogo, bool doisDias, QString& mensagem) {
    mensagem.clear();
    if (!frmMain().ModoNFCe()) return true;
    QString vencimento;
    REGS_LerValor(SecaoCertificado, ChaveCertificado, servidor, vencimento);
    vencimento = vencimento.trimmed();
    const QString titulo = QStringLiteral("VENCIMENTO DO CERTIFICADO DIGITAL");
    const QDate data = QDate::fromString(vencimento, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        mensagem = QStringLiteral("Não foi possível determinar a data de vencimento do certificado digital. Verifique se o "
                                  "SERVIDOR está funcionando corretamente.");
        if (dialogo) TfrmMyTimerDialog::MostreDialogo(titulo, QStringLiteral("ATENÇÃO\r\r") + mensagem, bdOk, mrOk, 5, 0, 0);
        DFe_GraveLog(frmMain().MaquinaEmissoraDFe, QStringLiteral("(VerifiqueValidadeDoCertificadoDigital) Não foi possível "
                                                                  "determinar a validade do certificado digital."));
        return false;
    }
    const QDate hoje = relogio().agora().date();
    if (hoje < data) {
        const qint64 dias = hoje.daysTo(data) + 1;  // both ends counted
        if (dias <= 30) {
            if (doisDias && dias <= 3)
                mensagem = QStringLiteral("O certificado digital utilizado para emissão dos documentos eletrônicos vencerá em DOIS "
                                          "dias. \rPara continuar a emissão de documentos fiscais, configure um novo certificado "
                                          "digital no Sistema Gerencial em:\rUTILITÁRIOS > CONFIGURAÇÕES > MÓDULO PDV > MÓDULO "
                                          "PDV/DFE\r\rPor favor, avise ao GERENTE sobre esta mensagem!");
            else
                mensagem = QStringLiteral("O certificado digital utilizado para emissão dos documentos eletrônicos vencerá em ") +
                           vencimento + QStringLiteral(". \rEm %1 dias o sistema automaticamente não irá realizar a assinatura "
                                                       "dos documentos até que um novo certificado seja configurado no "
                                                       "Sistema Gerencial.\r\rPor favor, avise ao GERENTE sobre esta mensagem "
                                                       "evitando a parada do sistema!")
                                                .arg(dias - 1);
            if (dialogo) TfrmMyTimerDialog::MostreDialogo(titulo, QStringLiteral("ATENÇÃO\r\r") + mensagem, bdOk, mrOk, 3, 0, 0);
        }
        return true;
    }
    mensagem = QStringLiteral("O certificado digital utilizado para emissão dos documentos eletrônicos VENCEU em ") + vencimento +
               QStringLiteral(". Para que o sistema volte a funcionar, é necessário atualizar o certificado digital do "
                              "servidor dos PDVs.");
    if (dialogo)
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CERTIFICADO DIGITAL VENCIDO"), QStringLiteral("ATENÇÃO\r\r") + mensagem,
                                         bdOk, mrOk, 10, 0, 0);
    return false;
}
