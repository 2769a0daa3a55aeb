#include "dfe/sat/dispositivo_sat.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/sat/chamadas_sat.h"
#include "dfe/sat/extrato_sat.h"
#include "server/estado_servidor.h"

#include <QCoreApplication>
#include <QImage>

namespace {

QByteArray oitoBitsSAT(const QString& texto) { return Codec::paraWin1252(texto); }
QString deOitoBitsSAT(const QByteArray& bytes) { return Codec::deWin1252(bytes); }

QByteArray xmlParaBibliotecaSAT(const QString& xml) {
    const uint8_t tipo = DFe_FabricanteSATDoCodigo(estadoServidor().FabricanteSAT);
    return tipo == 0 || tipo == 4 ? SAT_UTF8Encode(xml) : Codec::paraWin1252(xml);
}

constexpr int LarguraQRCodeSAT = 180;

int codigoRespostaDispositivo(const QString& resposta) { return resposta.section(u'|', 1, 1).trimmed().toInt(); }

class TextosSAT final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool, int, bool) override { return {}; }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString& xml, bool textoPuro) override { return SAT_GereExtratoVenda(xml, textoPuro); }
    QStringList ExtratoCancelamentoSAT(const QString& xmlVenda, const QString& xmlCancelamento) override {
        return SAT_GereExtratoCancelamento(xmlVenda, xmlCancelamento, false);
    }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    // The CF-e's QR text carries the whole signature: its picture is brought to the receipt's width.
    QImage QRCode(const QString& texto) override {
        const QImage qr = NFCe_ImagemQRCode(texto);
        return qr.width() > LarguraQRCodeSAT
                   ? qr.scaled(LarguraQRCodeSAT, LarguraQRCodeSAT, Qt::KeepAspectRatio, Qt::FastTransformation)
                   : qr;
    }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
};

}  // namespace

RespostaSAT DispositivoBibliotecaSAT::TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo,
                                                          const QString& confirmacao) {
    const QString r = TrocarCodigoDeAtivacao(SAT_ProximaSessao(), codigoAtual, opcao, codigoNovo, confirmacao);
    return {codigoRespostaDispositivo(r), r};
}

RespostaSAT DispositivoBibliotecaSAT::ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& documento) {
    const QString r = TesteFimAFim(SAT_ProximaSessao(), codigoAtivacao, documento);
    return {codigoRespostaDispositivo(r), r};
}

QString DispositivoBibliotecaSAT::ConsultarSATSimples() { return ConsultarSAT(SAT_ProximaSessao()); }

QString DispositivoBibliotecaSAT::ConsultarSAT(int sessao) { return deOitoBitsSAT(b_.ConsultarSAT(sessao)); }
QString DispositivoBibliotecaSAT::ConsultarStatusOperacional(int sessao, const QString& codigo) {
    return deOitoBitsSAT(b_.ConsultarStatusOperacional(sessao, oitoBitsSAT(codigo)));
}
QString DispositivoBibliotecaSAT::EnviarDadosVenda(int sessao, const QString& codigo, const QString& dados) {
    return deOitoBitsSAT(b_.EnviarDadosVenda(sessao, oitoBitsSAT(codigo), xmlParaBibliotecaSAT(dados)));
}
QString DispositivoBibliotecaSAT::CancelarUltimaVenda(int sessao, const QString& codigo, const QString& chave,
                                                     const QString& dados) {
    return deOitoBitsSAT(b_.CancelarUltimaVenda(sessao, oitoBitsSAT(codigo), oitoBitsSAT(chave), xmlParaBibliotecaSAT(dados)));
}
QString DispositivoBibliotecaSAT::ConsultarNumeroSessao(int sessao, const QString& codigo, int consultada) {
    return deOitoBitsSAT(b_.ConsultarNumeroSessao(sessao, oitoBitsSAT(codigo), consultada));
}
QString DispositivoBibliotecaSAT::ConsultarUltimaSessaoFiscal(int sessao, const QString& codigo) {
    return deOitoBitsSAT(b_.ConsultarUltimaSessaoFiscal(sessao, oitoBitsSAT(codigo)));
}
QString DispositivoBibliotecaSAT::TesteFimAFim(int sessao, const QString& codigo, const QString& dados) {
    return deOitoBitsSAT(b_.TesteFimAFim(sessao, oitoBitsSAT(codigo), xmlParaBibliotecaSAT(dados)));
}
QString DispositivoBibliotecaSAT::TrocarCodigoDeAtivacao(int sessao, const QString& codigo, int opcao, const QString& novo,
                                                        const QString& confirmacao) {
    return deOitoBitsSAT(b_.TrocarCodigoDeAtivacao(sessao, oitoBitsSAT(codigo), opcao, oitoBitsSAT(novo), oitoBitsSAT(confirmacao)));
}

bool InstaleSAT(bool servidor) {
    static TextosSAT textos;
    instaleTextosComprovanteDFe(&textos);
    instaleGeradorXMLSAT([](int32_t cupom, const QString& versao) {
        return SAT_GereXMLCFe(SAT_ReturnDadosCupom(cupom, true), versao);
    });
    instaleGeradorCancelamentoSAT([](const QString& xml) { return SAT_GereXMLCancelamento(xml); });
    if (!servidor) return true;
    EstadoMain& m = frmMain();
    // The station's folder first, where an installation puts the maker's library; then beside the
    // program, where our simulated one is built.
    QString erro;
    if (!bibliotecaSAT().carregue(caminho(m.PastaPrograma, "SAT"), &erro) &&
        !bibliotecaSAT().carregue(caminho(QCoreApplication::applicationDirPath(), "SAT"), &erro)) {
        m.GravarLogNomeado(QStringLiteral("SAT"), QStringLiteral("? BIBLIOTECA DO SAT NAO CARREGADA: ") + erro);
        return false;
    }
    // Our simulated SAT keeps its state with the station's data; the activation code, the maker
    // and the signature come from the station's option files as for a maker's device.
    if (bibliotecaSAT().simulada()) bibliotecaSAT().definaPastaSimulador(caminho(m.PastaDados, "SAT_SIMULADO/"));
    static DispositivoBibliotecaSAT dispositivo(bibliotecaSAT());
    instaleDispositivoSAT(&dispositivo);
    return true;
}
