#include "exchange/copia_standalone.h"

#include "cash/config_caixa.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/costuras.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/regs_flags.h"
#include "exchange/manifesto_exportacao.h"

#include <QFile>

const std::vector<GrupoCopiaStandAlone>& GruposCopiaStandAlone() {
    static const std::vector<GrupoCopiaStandAlone> grupos = {
        {"PRODUTOS", "PRODUTOS.DAT",
         {"PRODUTOS.BD", "PRODUTOS.VER", "PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD", "PRODUTOSCOD.PEMU",
          "PRODUTOS_GRUPOS.DAT", "W6169004F.DAT", "W6169004SG.DAT", "W6169004SGF.DAT", "GRUPOS.DAT"}},
        {"PRODUTOS", "WC61693663.DAT", {"WC61693663.DAT"}},
        {"CLIENTES", "CLIENTES.DAT",
         {"CLIENTES.BD", "CLIENTES.VER", "CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES.CPF",
          "W6169015_PRG.DAT", "CLIENTES_GRUPO_PRECOS.DAT", "CLIENTES_VFINFO.DAT", "CLIENTES_PLACAS.DAT",
          "CLIENTES_PLACAS.IDX"}},
        {"FORMAS DE PAGAMENTO", "FORMASPG.DAT", {"FORMASPG.BD", "FORMASPG.VER", "FORMASPG.DAT"}},
        {"FUNCIONÁRIOS", "FUNCIONARIOS.DAT",
         {"FUNCIONARIOS.BD", "FUNCIONARIOS.VER", "FUNCIONARIOS.DAT", "W6169122.DAT", "W6169122.BD", "W6169122.VER"}},
        {"BICOS", "BICOS.DAT", {"BICOS.BD", "BICOS.VER", "BICOS.DAT"}},
        {"COMBUSTÍVEIS", "W6169001.DAT", {"W6169001.VER", "W6169001.BD", "W6169001.DAT", "W6169001.IDX"}},
        {"TANQUES", "W6169002.DAT", {"W6169002.DAT", "W6169002.BD", "W6169002.VER"}},
        {"IDENTIFICACAO", "PEMUGAS.ID", {"PEMUGAS.ID"}},
        {"CONFIGURAÇÃO", "W61696635.DAT", {"W61696635.DAT"}},
        {"CONFIGURAÇÃO", "W61683203_LRG.SET", {"W61683203_LRG.SET"}},
        {"CONFIGURAÇÃO", "SERVER.CON", {"SERVER.CON"}},
        {"CAIXAS", "CAIXAS.DAT", {"CAIXAS.DAT", "CAIXAS.BD", "CAIXAS.VER"}},
    };
    return grupos;
}

QString PastaStandAlone() { return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("DATA_SA"))); }

int SincronizeArquivosLocaisComServidor() {
    EstadoMain& e = frmMain();
    if (!e.ModoFood) return 1;
    if (e.ModoStandAlone) {
        AviseFuncionalidadeAusente(QStringLiteral("Cópia stand-alone: configurações da execução sem o servidor"));
        return 1;
    }
    if (!configCaixa().UtilizarBaseDeDadosEmRede) return 1;
    const QString destino = PastaStandAlone();
    CriePastas(destino);
    for (const GrupoCopiaStandAlone& g : GruposCopiaStandAlone()) {
        e.ProcessandoAbrir(QStringLiteral("Sincronizando tabelas de dados LOCAIS com o SERVIDOR, aguarde...\r") +
                           QString::fromUtf8(g.texto));
        const QString teste = QString::fromLatin1(g.teste);
        if (DigestoArquivo(encontreArquivo(destino, teste)) == DigestoArquivo(encontreArquivo(e.PastaDados, teste)))
            continue;
        for (const QString& nome : g.arquivos) {
            const QString origem = encontreArquivo(e.PastaDados, nome);
            ApagueArquivo(caminho(destino, nome));
            if (!QFile::exists(origem)) continue;
            // The group's digest still differs: the next refresh tries again.
            if (!CopieArquivoComProgresso(origem, caminho(destino, nome), [&e](int p) { e.ProcessandoProgresso(p); }))
                e.SystemLog(QStringLiteral("Cópia stand-alone: falha ao copiar %1").arg(nome));
        }
    }
    REGS_GravarValor(QStringLiteral("ATUALIZACAO DADOS LOCAL"), QStringLiteral("STAND ALONE"), ReturnNomeComputador(),
                     relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    e.ProcessandoFechar();
    return 1;
}
