// The accounting and network export screens: their period fields take the date as a person types
// it, digits only, into a "DD/MM/YYYY" mask, and the rules read it with its slashes.
#include "fiscal_teste.h"

#include "fiscal/integracao/frmintegracao_exportacoes.h"
#include "partners/exports/forms/frmintegracao_quenda.h"
#include "support/operador_roteirizado.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

class TelasExportacaoTeste : public FiscalTeste {};

TEST_F(TelasExportacaoTeste, DatasDoPeriodoDigitadasNaMascara) {
    const struct {
        const char* forma;
        std::function<void()> execute;
        QStringList datas;
    } casos[] = {
        {TfrmIntegracaoWK_Main::Nome, &TfrmIntegracaoWK_Main::Execute, {QStringLiteral("De"), QStringLiteral("ate")}},
        {TfrmIntegracao_RMSistemas::Nome, &TfrmIntegracao_RMSistemas::Execute, {QStringLiteral("De"), QStringLiteral("ate")}},
        {TfrmIntegracao_Quenda::Nome, &TfrmIntegracao_Quenda::Execute, {QStringLiteral("De"), QStringLiteral("Ate")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        OperadorRoteirizado operador;
        QStringList digitadas;
        operador.conduza(QLatin1String(c.forma), [&](QDialog& d) {
            for (const QString& nome : c.datas) {
                auto* e = d.findChild<QLineEdit*>(nome);
                if (!e) {
                    ADD_FAILURE() << "sem o campo " << nome.toStdString();
                    continue;
                }
                e->clear();
                e->setFocus();
                e->home(false);
                QTest::keyClicks(e, QStringLiteral("01122026"));
                digitadas << e->text();
            }
            return 0;
        });
        c.execute();
        EXPECT_EQ(digitadas, (QStringList{QStringLiteral("01/12/2026"), QStringLiteral("01/12/2026")}));
    }
}

}  // namespace
