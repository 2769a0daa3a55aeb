#include "dfe/externo/biblioteca_dfe.h"

namespace {

// Until the library is built every call fails with a clear reason.
class BibliotecaAusente final : public BibliotecaDFe {
public:
    bool AssinarXML(int, const QString&, const QString&, QString&, QString& erro) override {
        erro = QStringLiteral("Biblioteca de documentos eletrônicos indisponível.");
        return false;
    }
    QString Validar(int, const QString&, int, const QString&) override {
        return QStringLiteral("Biblioteca de documentos eletrônicos indisponível.");
    }
    QStringList ReturnDadosXml(const QString&) override { return {}; }
    QString GetURLQRCode(int, int, const QString&, const QString&, const QString&, const QString&,
                         const QString&, const QString&) override {
        return {};
    }
    QDate RetorneDataVencimento(const QString&, const QString&) override { return {}; }
    QString VersaoTecnospeed(int) override { return {}; }
};

BibliotecaAusente ausente;
BibliotecaDFe* instalada = nullptr;

}  // namespace

BibliotecaDFe& bibliotecaDFe() { return instalada ? *instalada : ausente; }
void instaleBibliotecaDFe(BibliotecaDFe* biblioteca) { instalada = biblioteca; }
