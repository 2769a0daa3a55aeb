#include "cash/canal_servidor.h"

#include "data/servidor_arquivo/cliente_arquivo.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"

namespace {

// The request and answer files of the file-based server.
class CanalArquivoPDV final : public CanalServidorPDV {
public:
    bool conectado() const override {
        const EstadoServidorArquivo& s = estadoServidorArquivo();
        return s.ServidorArquivoDisponivel || s.EsteServidorArquivo;
    }
    bool servidorLocal() const override { return estadoServidorArquivo().EsteServidorArquivo; }
    QString sufixo() const override { return IdentificacaoRequisicao(); }
    QString pastaRequisicoes() const override { return PastaRequisicoesServidor(); }
    QString pastaRespostas() const override { return PastaRespostasServidor(); }
    bool envieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& linhas) override {
        return EnvieRequisicaoArquivo(requisicao, limiteSegundos, linhas, false);
    }
};

CanalArquivoPDV g_arquivo;
CanalServidorPDV* g_canal = &g_arquivo;

}  // namespace

CanalServidorPDV& canalServidorPDV() { return *g_canal; }
void instaleCanalServidorPDV(CanalServidorPDV* canal) { g_canal = canal ? canal : &g_arquivo; }
