#pragma once
// The digital wallet as the back office exports it (WC6169101.SET in the data folder): the
// contract with its client company, the store with its address and its tills, the access token
// and the wallet's payment form. The data update reads it and hands contract, store and token to
// the wallet client, which uses the same objects.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct TItauContratoCliente {
    QString razaoSocial, cnpj;
};

struct TItauContrato {
    QString identificador, status;
    std::unique_ptr<TItauContratoCliente> cliente = std::make_unique<TItauContratoCliente>();
};

struct TItauLojaEndereco {
    QString logradouro, numero, complemento, bairro, cidade, estado, cep;
};

// A till of the store: five texts, the identifier first; the fifth becomes its QR code.
struct TItauLojaCaixa {
    QStringList textos = QStringList(5);
    const QString& identificador() const { return textos[0]; }
    const QString& qrCode() const { return textos[4]; }
};

struct TItauLoja {
    QString identificador, descricao, status;
    std::unique_ptr<TItauLojaEndereco> endereco = std::make_unique<TItauLojaEndereco>();
    QList<TItauLojaCaixa> caixas;
    // The till whose identifier equals the text exactly; nullptr when none.
    const TItauLojaCaixa* LocalizeCaixa(const QString& identificador) const;
};

class TfrmConfig_OP101 {
public:
    static constexpr const char* NomeArquivo = "WC6169101.SET";
    static constexpr const char* NomeOpcoes = "WC6169101.PEMU";

    // Reads the settings file; raises ErroSistema "Falha ao ler dados da configuração: ..." on
    // any failure. Read again, the objects are kept and their fields overwritten.
    void CarregueConfiguracao(const QString& arquivo);

    std::unique_ptr<TItauContrato> contrato = std::make_unique<TItauContrato>();
    std::unique_ptr<TItauLoja> loja = std::make_unique<TItauLoja>();
    QString accessToken;
    int codigoFormaPagamento = 0;
};

// The wallet of the till: the module's switch, the settings read and the client (itau_main.h).
class TItauMain;
struct CarteiraDigitalEstacao {
    bool moduloAtivo = false;
    TfrmConfig_OP101 config;
    std::unique_ptr<TItauMain> cliente;
};
CarteiraDigitalEstacao& carteiraDigital();

// The data update's step: copies the back office's WC6169101.PEMU (when it is in the folder
// given) to the data folder as WC6169101.SET, reads it and hands it to the client; a payment
// form 0 switches the module off. False with the message when the file could not be read.
bool AtualizeConfiguracaoCarteiraDigital(const QString& pastaOpcoes, QString& erro);
// The settings already in the data folder, when there are, read and handed to the client (at
// start, and by the data update's option loader once it has taken a new copy over). False when
// the file is missing or could not be read: the module is then off.
bool CarregueCarteiraDigital();
