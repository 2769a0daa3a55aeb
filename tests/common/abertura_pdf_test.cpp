// A PDF the program wrote goes to the desktop's opener; when no viewer takes it, the operator is
// told where the file is.
#include "common/abertura_pdf.h"

#include "support/espera_teste.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AberturaPDF : public ::testing::Test {
protected:
    void TearDown() override { instaleAbridorPDF({}); }

    QString programa(const char* nome, const QByteArray& corpo) {
        const QString p = pasta_.filePath(QString::fromLatin1(nome));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + corpo + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    }

    QTemporaryDir pasta_;
    const QString pdf_ = pasta_.filePath(QStringLiteral("DANFE 1.pdf"));
};

TEST_F(AberturaPDF, AFileNoViewerTakesIsToldWithItsPath) {
    const QString marca = pasta_.filePath(QStringLiteral("aberto"));
    const struct {
        const char* caso;
        QString abridor;
        bool avisa;
    } casos[] = {
        {"a viewer takes it", programa("abre", "printf '%s' \"$1\" > '" + marca.toUtf8() + "'"), false},
        {"the opener knows no viewer", programa("sem_visualizador", "exit 3"), true},
        {"no opener at all", pasta_.filePath(QStringLiteral("nenhum")), true},
        {"the opener dies", programa("morre", "kill -9 $$"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        instaleAbridorPDF(c.abridor);
        OperadorRoteirizado operador;
        if (c.avisa) operador.responda(mrOk);
        AbraArquivoPDF(pdf_);
        if (c.avisa) {
            ASSERT_TRUE(EspereAte([&] { return !operador.pedidos().isEmpty(); }));
            EXPECT_EQ(operador.pedidos()[0].texto, MensagemPDFNaoAberto(pdf_));
            EXPECT_TRUE(operador.pedidos()[0].texto.endsWith(pdf_));
        } else {
            ASSERT_TRUE(EspereAte([&] { return QFile::exists(marca); }));
            QFile f(marca);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(f.readAll()), pdf_) << "the opener is given the file";
        }
    }
}

}  // namespace
