#include "partners/wallet/config_carteira.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/copia_arquivo.h"
#include "common/erro.h"
#include "common/estado.h"
#include "partners/wallet/itau_main.h"

#include <QFileInfo>

const TItauLojaCaixa* TItauLoja::LocalizeCaixa(const QString& identificador) const {
    for (const TItauLojaCaixa& c : caixas)
        if (c.identificador() == identificador) return &c;
    return nullptr;
}

void TfrmConfig_OP101::CarregueConfiguracao(const QString& arquivo) {
    try {
        const QStringList linhas = ArquivoToLista(arquivo);
        const auto v = [&](const char* chave) { return ReturnRestoItemPrefixo(linhas, QString::fromLatin1(chave)); };
        accessToken = v("ACCESS_TOKEN=");
        contrato->identificador = v("CONTRATO_INDEXFIELD=");
        contrato->status = v("CONTRATO_STATUS=");
        contrato->cliente->razaoSocial = v("CONTRATO_CLIENTE_RAZAO_SOCIAL=");
        contrato->cliente->cnpj = v("CONTRATO_CLIENTE_CNPJ=");
        loja->identificador = v("LOJA_INDEXFIELD=");
        loja->descricao = v("LOJA_DESCRICAO=");
        loja->status = v("LOJA_STATUS=");
        TItauLojaEndereco& e = *loja->endereco;
        e.logradouro = v("LOJA_ENDERECO_LOGRADOURO=");
        e.numero = v("LOJA_ENDERECO_NUMERO=");
        e.complemento = v("LOJA_ENDERECO_COMPLEMENTO=");
        e.bairro = v("LOJA_ENDERECO_BAIRRO=");
        e.cidade = v("LOJA_ENDERECO_CIDADE=");
        e.estado = v("LOJA_ENDERECO_ESTADO=");
        e.cep = v("LOJA_ENDERECO_CEP=");
        loja->caixas.clear();
        for (const QString& bruta : linhas) {
            const QString linha = bruta.trimmed();
            if (!linha.startsWith(QLatin1String("TERMINAL="), Qt::CaseInsensitive)) continue;
            QStringList campos;
            SepareCampos(QChar(0xFE), linha.mid(9), campos);
            if (campos.size() < 5)
                throw ErroSistema(QStringLiteral("Terminal com campos insuficientes: ") + linha.mid(9));
            TItauLojaCaixa caixa;
            caixa.textos = campos.mid(0, 5);
            loja->caixas << caixa;
        }
        bool ok = false;
        codigoFormaPagamento = v("COD_FORMA_PAGAMENTO=").toInt(&ok);
        if (!ok) codigoFormaPagamento = 0;
    } catch (const std::exception& erro) {
        throw ErroSistema(QStringLiteral("Falha ao ler dados da configuração: ") + QString::fromUtf8(erro.what()));
    }
}

CarteiraDigitalEstacao& carteiraDigital() {
    static CarteiraDigitalEstacao c;
    return c;
}

namespace {

void entregueAoCliente(CarteiraDigitalEstacao& c) {
    if (!c.cliente) c.cliente = std::make_unique<TItauMain>();
    c.cliente->contrato = c.config.contrato.get();
    c.cliente->loja = c.config.loja.get();
    c.cliente->accessToken = c.config.accessToken;
    c.moduloAtivo = c.config.codigoFormaPagamento != 0;
}

}  // namespace

bool AtualizeConfiguracaoCarteiraDigital(const QString& pastaOpcoes, QString& erro) {
    const QString opcoes = encontreArquivo(pastaOpcoes, QString::fromLatin1(TfrmConfig_OP101::NomeOpcoes));
    const QString arquivo = caminho(frmMain().PastaDados, QString::fromLatin1(TfrmConfig_OP101::NomeArquivo));
    if (QFileInfo::exists(opcoes) && !CopieArquivo(opcoes, arquivo)) {
        erro = QStringLiteral("Falha ao ler dados da configuração: ") + opcoes;
        return false;
    }
    if (!QFileInfo::exists(arquivo)) return true;
    CarteiraDigitalEstacao& c = carteiraDigital();
    try {
        c.config.CarregueConfiguracao(arquivo);
    } catch (const ErroSistema& e) {
        erro = e.mensagem();
        c.moduloAtivo = false;
        return false;
    }
    entregueAoCliente(c);
    return true;
}

bool CarregueCarteiraDigital() {
    const QString arquivo = caminho(frmMain().PastaDados, QString::fromLatin1(TfrmConfig_OP101::NomeArquivo));
    CarteiraDigitalEstacao& c = carteiraDigital();
    c.moduloAtivo = false;
    if (!QFileInfo::exists(arquivo)) return false;
    try {
        c.config.CarregueConfiguracao(arquivo);
    } catch (const ErroSistema& e) {
        frmMain().SystemLog(e.mensagem());
        return false;
    }
    entregueAoCliente(c);
    return true;
}
