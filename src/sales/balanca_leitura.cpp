#include "sales/balanca_leitura.h"

#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "printers/balanca.h"
#include "sales/frmbalanca_leitura.h"

LeituraBalancaTela::LeituraBalancaTela(int porta, int modeloConfig)
    : leitura(LeituraBalanca), porta_(porta), modeloConfig_(modeloConfig) {
    static const char* const nomes[] = {"Filizola BP6", "Filizola CS15", "Bematech SA-110", "Toledo PRix 3 FIT"};
    if (modeloConfig >= 1 && modeloConfig <= 4) lModelo_ = QString::fromUtf8(nomes[modeloConfig - 1]);
    lPorta_ = "COM" + QString::number(porta);
}

int LeituraBalancaTela::CodigoModelo(int modeloConfig) {
    switch (modeloConfig) {
    case 3: return 4;
    case 4: return 5;
    default: return modeloConfig;
    }
}

QString LeituraBalancaTela::TextoRetorno(int codigo, int modeloCodigo, Valor peso) {
    switch (codigo) {
    case RetornoBalanca::Sucesso: return "PESO NEGATIVO\r" + ValorToTexto3Dec(peso) + " kg";
    case RetornoBalanca::ErroComunicacao: return QStringLiteral("ERRO DE COMUNICAÇÃO");
    case RetornoBalanca::ErroExecucao: return QStringLiteral("ERRO DE EXECUÇÃO");
    case RetornoBalanca::ErroParametros: return QStringLiteral("ERRO DE PARAMETROS");
    case RetornoBalanca::PesoNegativo:
        return modeloCodigo == 1 ? QStringLiteral("PESO NEGATIVO") : QStringLiteral("CONDIÇÃO DE ALÍVIO DE PRATO");
    case RetornoBalanca::PesoInstavel: return QStringLiteral("PESO INSTÁVEL");
    case RetornoBalanca::PesoExcedido: return QStringLiteral("PESO EXCEDIDO");
    default: return QStringLiteral("ERRO NÃO IDENTIFICADO");
    }
}

bool LeituraBalancaTela::Start() {
    if (fechado_ || lendo_) return false;
    const bool lido = ConsulteBalanca();
    if (lido) feche(1);
    return lido;
}

bool LeituraBalancaTela::ConsulteBalanca() {
    hint_ = QStringLiteral("Pressione ESC para cancelar a leitura.");
    lendo_ = true;
    const int modelo = CodigoModelo(modeloConfig_);
    if (modeloConfig_ == 3) ConfiguraBaudRateBalanca(9600);
    for (int tentativa = 0; tentativa < Tentativas; ++tentativa) {
        Valor lido;
        const int codigo = leitura(porta_, modelo, lido);
        if (codigo == RetornoBalanca::Sucesso && lido.bruto() > 0) {
            msgVisivel_ = false;
            titulo_ = QStringLiteral("   Peso retornado");
            peso_ = lido;
            lPeso_ = ValorToTexto3Dec(lido) + " kg";
            pesoVisivel_ = true;
            hint_ = QStringLiteral("Peso retornar com sucesso!");
            lendo_ = false;
            return true;
        }
        // Whatever came with a failed reading is not a weight.
        msg_ = TextoRetorno(codigo, modelo, lido);
        msgVisivel_ = true;
        if (processeEventos) processeEventos();
        if (escPressionado && escPressionado()) {
            lendo_ = false;
            feche(-1);
            return false;
        }
    }
    lendo_ = false;
    hint_ = QStringLiteral("   Pressione ENTER ou clique AQUI para sair .");
    saidaPermitida_ = true;
    return false;
}

void LeituraBalancaTela::feche(int resultado) {
    if (resultado != 1) peso_ = Valor();
    resultado_ = resultado;
    fechado_ = true;
}

void LeituraBalancaTela::Enter() {
    if (!fechado_ && !lendo_) feche(1);
}

void LeituraBalancaTela::Esc() {
    if (fechado_) return;
    if (lendo_) {
        feche(-1);
        return;
    }
    feche(1);
}

void LeituraBalancaTela::Clique() {
    if (saidaPermitida_ && !lendo_ && !fechado_) feche(1);
}

bool LeiaPeso(Valor& peso) {
    peso = Valor();
    QStringList ini;
    CarregueINI(ArquivoConfigINI(), ini);
    const int modelo = LeiaINI(SecaoConfigBalanca, ChaveModeloBalanca, ini).toInt();
    if (modelo <= 0) {
        MostreInformacao(QStringLiteral("Nenhuma BALANÇA foi configurada para funcionamento com o sistema! Entre em "
                                        "contato com a Pemu Sistemas para maiores informações."));
        return false;
    }
    LeituraBalancaTela logica(LeiaINI(SecaoConfigBalanca, ChavePortaBalanca, ini).toInt(), modelo);
    TfrmBalanca_Leitura tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmBalanca_Leitura::Nome));
    if (logica.resultado() <= 0) return false;
    peso = logica.peso();
    return peso.bruto() > 0;
}
